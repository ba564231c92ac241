// The engine's own components (physics, sound, cameras, the environment's light and sky, meshes, text,
// particles, projectors, touch controls, retained widgets, state machines and their forwarders) and
// state-machine steps by the names scene files use.
#pragma once

#include "engine/state_machine/built_in_steps.h"
#include "platform/component_registry.h"
#include "platform/audio.h"
#include "platform/environment.h"
#include "platform/mesh.h"
#include "platform/particles.h"
#include "platform/projector.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/state_machine.h"
#include "platform/text_mesh.h"
#include "platform/touch_controls.h"
#include "platform/ui.h"
#include "platform/wheel_collider.h"

namespace airtime {

// Fills the registry that scene loading draws on, pairing each engine component class with the
// string scene files use for it. The engine's constructor runs it once while setting itself up,
// before a scene can be loaded. The strings are spelled out by hand, not derived from the types,
// so renaming a class leaves scene files working, while changing a string breaks the scenes that
// use it.
inline void registerEngineComponents(ComponentRegistry& registry) {
  registry.add<RigidBody>("RigidBody");
  registry.add<BoxCollider>("BoxCollider");
  registry.add<SphereCollider>("SphereCollider");
  registry.add<CapsuleCollider>("CapsuleCollider");
  registry.add<MeshCollider>("MeshCollider");
  registry.add<WheelCollider>("WheelCollider");
  registry.add<AudioSource>("AudioSource");
  registry.add<Camera>("Camera");
  registry.add<Environment>("Environment");
  registry.add<MeshRenderer>("MeshRenderer");
  registry.add<MeshFilter>("MeshFilter");
  registry.add<TextMesh>("TextMesh");
  registry.add<ParticleSystem>("ParticleSystem");
  registry.add<Projector>("Projector");
  registry.add<TouchPedal>("TouchPedal");
  registry.add<TouchSteer>("TouchSteer");
  registry.add<TouchStick>("TouchStick");
  registry.add<TouchButton>("TouchButton");
  registry.add<Canvas>("Canvas");
  registry.add<Image>("Image");
  registry.add<Text>("Text");
  registry.add<Button>("Button");
  registry.add<Slider>("Slider");
  registry.add<ScrollRect>("ScrollRect");
  registry.add<EventSystem>("EventSystem");
  registry.add<StateMachine>("StateMachine");
  registry.add<TriggerEnterForwarder>("TriggerEnterForwarder");
  registry.add<TriggerExitForwarder>("TriggerExitForwarder");
  registry.add<ClickForwarder>("ClickForwarder");
  // State-machine steps go into the same registry as the components, so both are in place once
  // this function returns. A new engine component needs its own line above, since the list is
  // written by hand and nothing here finds classes by itself.
  registerBuiltInSteps(registry);
}

}  // namespace airtime
