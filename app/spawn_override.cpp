/*
 * Puts the command line's spawn point and heading on the first active control hub, or reports that
 * there is none.
 */
#include "spawn_override.h"

#include "engine/core/engine.h"
#include "engine/log/printable.h"
#include "input/control_hub.h"

namespace airtime {

std::string applySpawn(Engine& engine, const Spawn& spawn) {
  ControlHub* hub = engine.world().findFirstActive<ControlHub>();
  if (!hub) return "scene " + inQuotes(engine.scenes().activeName()) + " has no control hub to take --spawn";
  hub->spawnPointSet = spawn.position;
  // Stored as a direction, not as angles: heading 0 leaves the forward vector unturned.
  hub->spawnRotation = euler(0, spawn.heading, 0) * Vector3::forward();
  return {};
}

}  // namespace airtime
