/*
 * Keeps one GL texture and one average colour per Texture, looked up by address. Both public
 * getters go through entryOf, which notices when an address has passed to another texture, and
 * each fills in its own half of the entry on demand. Uploading, clearing and pruning make GL
 * calls, so they need the context current.
 */
#include "engine/render/texture_cache.h"

#define GL_GLEXT_PROTOTYPES 1
#define GL_GLCOREARB_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <vector>

namespace airtime {

void TextureCache::clear() {
  for (auto& [texture, entry] : textures_)
    if (entry.name != 0) glDeleteTextures(1, &entry.name);
  textures_.clear();
}

TextureCache::Entry& TextureCache::entryOf(const Texture& texture) {
  Entry& entry = textures_[&texture];
  // The entry shares ownership of the flag, so the flag's address cannot be reused while the entry
  // exists, and a different flag means a different texture. A newly made entry holds a null flag
  // and comes through here too, with name 0 and so no upload.
  if (entry.alive != texture.lifeFlag()) {
    unsigned name = entry.name;  // kept for the new picture, which goes up again
    entry = Entry{texture.lifeFlag(), name, false, {}};
    if (name != 0) upload(texture, name);
  }
  return entry;
}

unsigned TextureCache::glTexture(const Texture& texture) {
  Entry& entry = entryOf(texture);
  if (entry.name == 0) {
    glGenTextures(1, &entry.name);
    upload(texture, entry.name);
  }
  return entry.name;
}

Color TextureCache::averageColor(const Texture& texture) {
  Entry& entry = entryOf(texture);
  if (!entry.averaged) {
    const auto& rgba = texture.rgba();
    std::size_t texels = static_cast<std::size_t>(std::max(texture.width(), 0)) * std::max(texture.height(), 0);
    entry.average = Color::white();
    // A picture with too few bytes keeps the white set above and is not read past its end.
    if (texels > 0 && rgba.size() >= texels * 4) {
      double sum[4] = {};
      for (std::size_t i = 0; i < texels * 4; ++i) sum[i % 4] += rgba[i];
      // Dividing by 255 per texel brings the mean into 0..1: red values of 255 and 0 over two
      // texels give 0.5.
      auto mean = [&](int channel) { return static_cast<float>(sum[channel] / (255.0 * static_cast<double>(texels))); };
      entry.average = {mean(0), mean(1), mean(2), mean(3)};
    }
    entry.averaged = true;
  }
  return entry.average;
}

void TextureCache::upload(const Texture& texture, unsigned name) {
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The multiplication is done in size_t so that large sizes do not overflow int; a picture that
  // fails the test becomes a single texel.
  bool whole = texture.width() > 0 && texture.height() > 0 &&
               texture.rgba().size() >= static_cast<std::size_t>(texture.width()) * texture.height() * 4;
  // GL's first row is the bottom one: uv (0, 0) is the picture's bottom left, as meshes' uv expect.
  std::vector<std::uint8_t> bottomUp(4, 255);  // white when the picture is empty or short
  int w = whole ? texture.width() : 1, h = whole ? texture.height() : 1;
  if (whole) {
    std::size_t row = static_cast<std::size_t>(w) * 4;
    bottomUp.resize(row * h);
    // Rows are copied in reverse: with h = 3, row 0 of the upload is the picture's row 2.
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
}

void TextureCache::prune() {
  std::erase_if(textures_, [](auto& item) {
    // The shared flag can still be read after the texture is gone, whereas the map's key may
    // dangle and is not dereferenced.
    if (*item.second.alive) return false;
    if (item.second.name != 0) glDeleteTextures(1, &item.second.name);
    return true;
  });
}

}  // namespace airtime
