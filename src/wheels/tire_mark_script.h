// A skid mark's own life once its wheel has finished it: it stays for the control hub's tireMarkTime, then
// fades out and destroys its object in the frame its last vertex turns transparent.
#pragma once

#include <vector>

#include "platform/color.h"
#include "platform/component.h"
#include "platform/material.h"

namespace airtime {

struct ControlValues;

class TireMarkScript : public Component {
 public:
  bool done = false;  // set by the wheel when the mark is finished
  float timer = 0.0f;  // time left before fading, in the hub's delta units (game milliseconds × time scale)
  float alph = 0.0f;   // the largest vertex alpha after the last fade pass
  std::vector<Color> col;  // working copy of the mesh colours in a fade pass
  float delta = 0.0f;
  bool isSmooth = false;  // set by the wheel when it starts the mark
  Ref<Texture> smoothTexture;
  Ref<Material> rimMaterial;  // what a popped tyre draws with

  void visitFields(FieldVisitor& f) override;

  void onCreate() override;
  void onStart() override;
  void onFrame() override;

  // The hub whose time and mark settings this mark follows (ControlScript's unless its wheel says otherwise):
  // the wheel that starts the mark names its own, and the mark's wait starts again from that hub's time.
  void followHub(const ControlValues& hub);

 private:
  const ControlValues* hub_ = nullptr;
};

}  // namespace airtime
