// GL textures of the Texture assets drawn, made on first use and kept while the texture lives. A texture
// that is destroyed loses its GL copy at the next prune().
#pragma once

#include <map>
#include <memory>

#include "platform/material.h"

namespace airtime {

class TextureCache {
 public:
  TextureCache() = default;
  ~TextureCache() { clear(); }
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The GL name of the texture, uploaded with linear filtering and mipmaps, repeating beyond 0..1.
  unsigned glTexture(const Texture& texture);
  void prune();
  // Frees every GL texture (while the context is still there).
  void clear();

 private:
  struct Entry {
    std::shared_ptr<const bool> alive;
    unsigned name = 0;
  };
  std::map<const Texture*, Entry> textures_;
};

}  // namespace airtime
