#include "wheels/tire_mark_script.h"

#include <algorithm>
#include <memory>

#include "input/control_script.h"
#include "platform/mesh.h"
#include "platform/render.h"
#include "platform/world.h"

namespace airtime {

void TireMarkScript::visitFields(FieldVisitor& f) {
  field(f, "done", done);
  field(f, "timer", timer);
  field(f, "alph", alph);
  field(f, "col", col);
  field(f, "delta", delta);
  field(f, "isSmooth", isSmooth);
  field(f, "smoothTexture", smoothTexture);
  field(f, "rimMaterial", rimMaterial);
}

void TireMarkScript::onCreate() {
  alph = 1.0f;
  followHub(ControlScript::shared);
}

void TireMarkScript::followHub(const ControlValues& hub) {
  hub_ = &hub;
  timer = static_cast<float>(hub.tireMarkTime);
}

// The texture goes on this mark's own copy of the material, so other marks keep theirs.
void TireMarkScript::onStart() {
  if (!isSmooth || !smoothTexture) return;
  auto* renderer = node().getComponent<MeshRenderer>();
  if (!renderer || !renderer->material()) return;
  std::shared_ptr<Material> own = renderer->material()->copy();
  own->setMainTexture(smoothTexture.get());
  renderer->setMaterial(std::move(own));
}

void TireMarkScript::onFrame() {
  delta = hub_ ? hub_->delta : ControlScript::shared.delta;
  if (done) timer -= delta;
  if (timer <= 0.0f) {
    auto* filter = node().getComponent<MeshFilter>();
    Mesh* mesh = filter ? filter->mesh() : nullptr;
    alph = 0.0f;
    col = mesh ? mesh->colors() : std::vector<Color>{};
    // At least a little each frame, so a mark fades out even while the game is paused.
    float fade = std::max(0.002f, delta * 0.001f);
    for (Color& c : col) {
      c.a -= fade;
      alph = std::max(alph, c.a);
    }
    if (mesh) mesh->setColors(col);
  }
  if (alph <= 0.0f && done) world().destroy(node());
}

}  // namespace airtime
