"""What every level scene holds besides its course, for the level scripts (scripts/make_level_*.py): the control
hub with the RWD Car (or the garage's vehicle) at the start, the touch controls, the chase camera, the display,
the sun and sky, the level's flow (driving, pause, level end, next level, retry, menu) and the finish gate whose
"EndLevel Trigger" ends the level. A level script lays its course out of the pieces of assets/templates/pieces/
with piece() and hands the nodes to level_scene().

World axes as everywhere: y up, a heading of 0 degrees faces +z and 90 faces +x. Layers: 0 ground and scenery,
5 the driving display, 9 vehicles (the finish trigger listens for layer 9 only).
"""
import copy
import math

import scene_json

PIECES = "templates/pieces/"
VEHICLE_LAYER_MASK = 1 << 9


def piece(name, position, yaw=0, label=None, scale=None):
    """An instance of the level piece assets/templates/pieces/NAME.json, turned yaw degrees about up."""
    n = {"instance": PIECES + name + ".json", "position": position}
    if label:
        n["name"] = label
    if yaw:
        n["rotation"] = [0, yaw, 0]
    if scale:
        n["scale"] = scale
    return n


def forward(heading):
    """The unit vector a heading (degrees about up, 0 = +z) faces."""
    h = math.radians(heading)
    return [round(math.sin(h), 6), 0, round(math.cos(h), 6)]


def inline_piece(name, position, yaw=0, label=None, extra_components=None):
    """A level piece written into the scene as its own nodes instead of an instance, so that the scene can give
    a node inside it components that name the scene's objects: extra_components maps a child's name to the
    components added to it."""
    root = copy.deepcopy(scene_json.read(scene_json.ASSETS / (PIECES + name + ".json"))["root"])
    root["position"] = position
    if yaw:
        root["rotation"] = [0, yaw, 0]
    if label:
        root["name"] = label
    wanted = dict(extra_components or {})
    for child in root.get("children", []):
        if child.get("name") in wanted:
            child.setdefault("components", []).extend(wanted.pop(child["name"]))
    if wanted:
        raise KeyError(f"{name} has no child named {', '.join(wanted)}")
    return root


def finish_gate(position, yaw=0):
    """The finish gate piece with the level's end: its "EndLevel Trigger" tells the flow the vehicle is there,
    and its show volume hands the view to a camera past the gate, looking back at it, once the flow has switched
    the chase camera off."""
    gate = inline_piece("finish_gate", position, yaw, extra_components={"EndLevel Trigger": [
        {"type": "TriggerEnterForwarder", "event": "End Reached", "machine": "flow", "layerMask": VEHICLE_LAYER_MASK},
        {"type": "TriggerExitForwarder", "machine": "flow", "layerMask": VEHICLE_LAYER_MASK},
        {"type": "Show", "mainCamera": "cam", "camera": "finishCam"}]})
    trigger = next(c for c in gate["children"] if c["name"] == "EndLevel Trigger")
    trigger["children"] = [
        {"id": "finishCam", "name": "Finish Camera", "active": False, "position": [14, 0, 24], "rotation": [8, 210, 0],
         "components": [{"type": "Camera", "enabled": False, "cullingMask": -33, "clearFlags": "Skybox",
                         "farClipPlane": 900}]}]
    return gate


def _touch_controls():
    def control(name, kind, area_min, area_max, label, **extra):
        return {"name": name, "components": [{"type": kind, "areaMin": area_min, "areaMax": area_max, "label": label,
                                              **extra}]}
    return {"name": "Touch Controls", "layer": 5, "children": [
        control("Steering", "TouchSteer", [0.03, 0.57], [0.35, 0.69], "Steer"),
        control("Lean Stick", "TouchStick", [0.04, 0.27], [0.19, 0.54], "Lean"),
        control("Brake Pedal", "TouchPedal", [0.7, 0.72], [0.81, 0.95], "Brake", axis="Brake"),
        control("Accel Pedal", "TouchPedal", [0.84, 0.62], [0.96, 0.95], "Accel", axis="Accel"),
        control("PumpButton", "TouchButton", [0.86, 0.4], [0.96, 0.56], "Pump")]}


def _state(name, steps, transitions=()):
    state = {"name": name, "steps": steps}
    if transitions:
        state["transitions"] = [{"event": e, "to": to} for e, to in transitions]
    return state


def _leave(*steps):
    """Steps that leave the level: the screens off, normal speed, and the chase camera back on before the next
    scene loads, so that the show volume hands the view back."""
    return [{"type": "SetActive", "object": "endScreen", "active": False},
            {"type": "SetActive", "object": "pauseScreen", "active": False},
            {"type": "SetTimeScale", "scale": 1},
            {"type": "SetEnabled", "object": "cam", "component": "Camera", "enabled": True}] + list(steps)


def level_flow(name, next_level):
    """Driving until the vehicle reaches the finish (or the pause button is pressed); at the finish the run is
    tallied, the driving display and the chase camera go off and the level-end screen shows; Next loads
    next_level, Retry this level again, Menu the menu."""
    machine = {"type": "StateMachine", "startState": "Driving", "states": [
        _state("Driving", [{"type": "SetTimeScale", "scale": 1},
                           {"type": "SetActive", "object": "pauseScreen", "active": False},
                           {"type": "SetActive", "object": "pauseButton", "active": True}],
               [("Pause", "Paused"), ("End Reached", "Level End")]),
        _state("Paused", [{"type": "SetTimeScale", "scale": 0},
                          {"type": "SetActive", "object": "pauseButton", "active": False},
                          {"type": "SetActive", "object": "pauseScreen", "active": True}],
               [("Resume", "Driving"), ("Retry", "Retry"), ("Menu", "To Menu")]),
        _state("Level End", [{"type": "SetEnabled", "object": "flow", "component": "RunRecord", "enabled": False},
                             {"type": "SetActive", "object": "pauseButton", "active": False},
                             {"type": "SetActive", "object": "hud", "active": False},
                             {"type": "SetEnabled", "object": "cam", "component": "Camera", "enabled": False},
                             {"type": "SetActive", "object": "endScreen", "active": True}],
               [("Next", "Next Level"), ("Retry", "Retry"), ("Menu", "To Menu")]),
        _state("Next Level", [{"type": "SetActive", "object": "endScreen", "active": False},
                              {"type": "SetEnabled", "object": "cam", "component": "Camera", "enabled": True},
                              {"type": "LoadLevel", "levelName": next_level, "failedEvent": "Load Failed"}],
               [("Load Failed", "To Menu")]),
        _state("Retry", _leave({"type": "LoadLevel", "levelName": name})),
        _state("To Menu", _leave({"type": "LoadLevel", "levelName": "Menu"})),
    ]}
    return {"id": "flow", "name": "Level Flow",
            "components": [machine, {"type": "RunRecord", "hub": "hub"}],
            "children": [{"instance": "templates/fps_display.json"},
                         {"instance": "templates/pause_button.json", "id": "pauseButton"},
                         {"instance": "templates/pause_screen.json", "id": "pauseScreen", "active": False},
                         {"instance": "templates/level_end_screen.json", "id": "endScreen", "active": False}]}


def level_scene(name, next_level, spawn, heading, course, finish, sun=None, environment=None, far_clip=900):
    """A whole level: the hub spawns its vehicle at spawn (a metre or so above the ground) facing heading; course
    is the level's own nodes (ground, pieces, scenery); finish = (position, yaw) of the finish gate, the way
    through it being the gate's +z; sun = [pitch, yaw] of the sunlight's direction; environment = the
    Environment's own fields (sky and light colours, fog distances)."""
    x, y, z = spawn
    ahead = forward(heading)
    camera_at = [x - 12 * ahead[0], y + 9, z - 12 * ahead[2]]
    nodes = [
        {"id": "hub", "name": "Control Hub", "components": [
            {"type": "ControlScript", "vehicles": ["@templates/rwd_car.json"], "mainCam": "cam",
             "spawnPointSet": list(spawn), "spawnRotation": forward(heading),
             "tireMarkObject": "@templates/skid_mark.json"},
            {"type": "DriverControls"},
            {"type": "GarageChoice"}]},
        _touch_controls(),
        {"id": "cam", "name": "Main Camera", "position": camera_at, "rotation": [20, heading, 0], "tag": "MainCamera",
         "components": [{"type": "Camera", "cullingMask": -33, "clearFlags": "Skybox", "farClipPlane": far_clip},
                        {"type": "CameraScript"},
                        {"type": "RigidBody", "isKinematic": True, "useGravity": False},
                        {"type": "BoxCollider", "isTrigger": True, "center": [0, 0, 3], "size": [1, 1, 6]},
                        {"type": "CameraScript2", "enabled": False}]},
        {"name": "Vehicle Watcher", "components": [{"type": "VehicleWatcher", "hub": "hub", "followers": ["cam", "hud"]}]},
        {"instance": "templates/hud.json", "id": "hud"},
        {"name": "Sun", "rotation": list(sun or [50, 20]) + [0],
         "components": [{"type": "Environment", **({"fogStart": 90, "fogEnd": 700} | (environment or {}))}]},
    ]
    nodes += course
    nodes.append(finish_gate(*finish))
    nodes.append(level_flow(name, next_level))
    return {"scene": name, "nodes": nodes}


def write_level(file_name, scene, about, script):
    """Writes assets/scenes/FILE_NAME.json under a header: about (lines saying what the level is) and the
    script that made it."""
    scene_json.write(scene_json.ASSETS / "scenes" / (file_name + ".json"), scene,
                     list(about) + [f"Made by scripts/{script}."])
