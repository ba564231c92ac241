#include "engine/render/texture_cache.h"

#define GL_GLEXT_PROTOTYPES 1
#define GL_GLCOREARB_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <vector>

namespace airtime {

void TextureCache::clear() {
  for (auto& [texture, entry] : textures_) glDeleteTextures(1, &entry.name);
  textures_.clear();
}

unsigned TextureCache::glTexture(const Texture& texture) {
  Entry& entry = textures_[&texture];
  if (entry.name != 0 && entry.alive == texture.lifeFlag()) return entry.name;
  if (entry.name == 0) glGenTextures(1, &entry.name);
  entry.alive = texture.lifeFlag();
  glBindTexture(GL_TEXTURE_2D, entry.name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  bool whole = texture.width() > 0 && texture.height() > 0 &&
               texture.rgba().size() >= static_cast<std::size_t>(texture.width()) * texture.height() * 4;
  // GL's first row is the bottom one: uv (0, 0) is the picture's bottom left, as meshes' uv expect.
  std::vector<std::uint8_t> bottomUp(4, 255);  // white when the picture is empty or short
  int w = whole ? texture.width() : 1, h = whole ? texture.height() : 1;
  if (whole) {
    std::size_t row = static_cast<std::size_t>(w) * 4;
    bottomUp.resize(row * h);
    for (int y = 0; y < h; ++y)
      std::copy_n(texture.rgba().data() + static_cast<std::size_t>(h - 1 - y) * row, row,
                  bottomUp.data() + static_cast<std::size_t>(y) * row);
  }
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return entry.name;
}

void TextureCache::prune() {
  std::erase_if(textures_, [](auto& item) {
    if (*item.second.alive) return false;
    glDeleteTextures(1, &item.second.name);
    return true;
  });
}

}  // namespace airtime
