/*
 * Stores a material's named floats and colours, and lets a mesh renderer either borrow a material
 * or share ownership of one. Reading a name that was never set gives a fallback and adds no entry.
 */
#include "platform/material.h"

#include "platform/render.h"

namespace airtime {

// Fields are copied one by one, so a new field of Material must be added here or copies lose it.
std::shared_ptr<Material> Material::copy() const {
  auto copy = std::make_shared<Material>(path());
  copy->floats_ = floats_;
  copy->colors_ = colors_;
  copy->mainTexture_ = mainTexture_;
  copy->blendMode = blendMode;
  copy->shader = shader;
  copy->textureScale = textureScale;
  copy->textureOffset = textureOffset;
  return copy;
}

// An unset name reads as 0; hasProperty() tells it from a stored 0.
float Material::getFloat(std::string_view name) const {
  auto it = floats_.find(name);
  return it != floats_.end() ? it->second : 0.0f;
}

void Material::setFloat(std::string_view name, float value) { floats_.insert_or_assign(std::string(name), value); }

Color Material::getColor(std::string_view name) const {
  auto it = colors_.find(name);
  return it != colors_.end() ? it->second : Color::white();
}

void Material::setColor(std::string_view name, Color value) { colors_.insert_or_assign(std::string(name), value); }

bool Material::hasProperty(std::string_view name) const { return floats_.contains(name) || colors_.contains(name); }

void MeshRenderer::setMaterial(Material* shared) {
  owned_.reset();
  material_ = shared;
}

void MeshRenderer::setMaterial(std::shared_ptr<Material> owned) {
  // Taken before the move, which leaves owned empty.
  material_ = owned.get();
  owned_ = std::move(owned);
}

}  // namespace airtime
