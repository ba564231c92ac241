// GL textures of the Texture assets drawn, made on first use and kept while the texture lives, and their
// average colours. A texture that is destroyed loses its GL copy at the next prune().
#pragma once

#include <map>
#include <memory>

#include "platform/color.h"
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
  // The mean of its texels, alpha included (white for an empty picture); worked out once.
  Color averageColor(const Texture& texture);
  void prune();
  // Frees every GL texture (while the context is still there).
  void clear();

 private:
  struct Entry {
    std::shared_ptr<const bool> alive;
    unsigned name = 0;  // 0 until uploaded
    bool averaged = false;
    Color average;
  };
  // The texture's entry, emptied when it belongs to an earlier texture at the same address.
  Entry& entryOf(const Texture& texture);
  static void upload(const Texture& texture, unsigned name);
  std::map<const Texture*, Entry> textures_;
};

}  // namespace airtime
