// Materials: how a mesh's surface is drawn. Named properties as shaders see them, a main texture, and a
// blend mode. Materials are assets ("@materials/NAME.material.json") or copies made at run time; a renderer
// can own its copy. The properties the renderer reads:
//   "_Color"   colour, the tint multiplied with the texture and the vertex colours (white when unset)
//   "_Cutoff"  float, the alpha below which Cutout texels are not drawn (0 when unset)
//   "_Unlit"   float, 1 draws the colour as it is, without light or fog (HUD texts and meters, flames)
// The main texture repeats by textureScale and shifts by textureOffset. A mesh's own uv are used as they
// are; a primitive's uv are metres along each face from its middle (its node's scale included), so a scale
// of 0.25 repeats its texture every 4 m whatever the box's size.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/asset.h"
#include "platform/color.h"
#include "platform/vector.h"

namespace airtime {

// RGBA pixels, 8 bits a channel, top row first. Read from PNG files ("@textures/NAME.png") or made in code.
class Texture final : public Asset {
 public:
  Texture(std::string path, int width, int height, std::vector<std::uint8_t> rgba)
      : Asset(std::move(path)), width_(width), height_(height), rgba_(std::move(rgba)) {}
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& rgba() const { return rgba_; }

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> rgba_;
};

enum class BlendMode {
  Opaque,
  Cutout,       // texels whose alpha × "_Color" alpha × vertex alpha falls below "_Cutoff" are not drawn
  Transparent,  // alpha blending by texture alpha × "_Color" alpha × vertex alpha (skid marks fade this way)
  Additive,     // light added on top (flames, sparks)
};
inline constexpr std::string_view kBlendModeNames[] = {"Opaque", "Cutout", "Transparent", "Additive"};

// How a lit surface is shaded. Water ripples in the wind (its normals move with game time), shows the sky's
// colour at grazing angles, glints in the sun and grows more opaque where it is seen edge-on; at
// quality level 0 it is drawn as a plain lit surface.
enum class MaterialShader { Standard, Water };
inline constexpr std::string_view kMaterialShaderNames[] = {"Standard", "Water"};

class Material final : public Asset {
 public:
  explicit Material(std::string path = {}) : Asset(std::move(path)) {}

  // A run-time copy with the same properties, texture and mode.
  std::shared_ptr<Material> copy() const;

  float getFloat(std::string_view name) const;  // 0 when unset
  void setFloat(std::string_view name, float value);
  Color getColor(std::string_view name) const;  // white when unset
  void setColor(std::string_view name, Color value);
  bool hasProperty(std::string_view name) const;

  // "_Color", the tint the shaders multiply by.
  Color color() const { return getColor("_Color"); }
  void setColor(Color value) { setColor("_Color", value); }

  Texture* mainTexture() const { return mainTexture_.get(); }
  void setMainTexture(Texture* texture) { mainTexture_ = texture; }
  BlendMode blendMode = BlendMode::Opaque;
  MaterialShader shader = MaterialShader::Standard;
  Vector2 textureScale{1.0f, 1.0f};
  Vector2 textureOffset;

  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
  const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }

 private:
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Color, std::less<>> colors_;
  Ref<Texture> mainTexture_;
};

}  // namespace airtime
