// Text drawn in the 3D scene as a flat mesh of glyphs (UTF-8; Chinese included), facing along the node's
// +z axis as seen from a camera behind it. The font is the GUI's CJK TrueType font (the "gui.font" setting);
// without it texts are not drawn. Glyphs are drawn unlit in `color`, blended over what is behind them.
#pragma once

#include <string>
#include <string_view>

#include "platform/color.h"
#include "platform/component.h"

namespace airtime {

// Which point of the text's box sits at the node's origin.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                        LowerCenter, LowerRight };
inline constexpr std::string_view kTextAnchorNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                        "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                        "LowerLeft",  "LowerCenter",  "LowerRight"};
enum class TextAlignment { Left, Center, Right };
inline constexpr std::string_view kTextAlignmentNames[] = {"Left", "Center", "Right"};

class TextMesh final : public Component {
 public:
  void visitFields(FieldVisitor& f) override;

  std::string text;
  // Height of a line in the node's units is characterSize × fontSize / 10.
  float characterSize = 1.0f;
  int fontSize = 10;
  float lineSpacing = 1.0f;
  TextAnchor anchor = TextAnchor::UpperLeft;
  TextAlignment alignment = TextAlignment::Left;
  Color color = Color::white();
};

}  // namespace airtime
