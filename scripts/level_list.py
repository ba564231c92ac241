"""The game's levels in the menu's order (easiest first): each level's build-list name and its slug, the name of
its scene file (assets/scenes/<slug>.json) and of its menu picture (assets/textures/levels/<slug>.png)."""

LEVELS = [
    ("Proving Ground", "proving_ground"),
    ("Ridge Run", "ridge_run"),
    ("Canyon Leap", "canyon_leap"),
    ("Lagoon Crossing", "lagoon_crossing"),
    ("Spike Gauntlet", "spike_gauntlet"),
    ("Drift Harbour", "drift_harbour"),
    ("Hill Country", "hill_country"),
    ("Grand Tour", "grand_tour"),
]
