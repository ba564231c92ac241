/*
 * Encodes an RGBA picture as PNG and saves it through an AtomicFile, returning an empty string on
 * success or else the reason it failed.
 */
#include <stb_image_write.h>

#include "engine/render/renderer.h"
#include "engine/storage/atomic_file.h"

namespace airtime {

std::string writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  // A 2 x 2 picture needs 16 bytes; extra bytes are ignored.
  if (rgba.size() < static_cast<std::size_t>(width) * height * 4) return "cannot save '" + path + "': too few pixels";
  // Encoded in memory first, so the file is written whole or not at all.
  std::string encoded;
  // Appends, since the encoder may deliver its output in pieces.
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  if (stbi_write_png_to_func(append, &encoded, width, height, 4, rgba.data(), width * 4) == 0)
    return "cannot save '" + path + "': the picture cannot be encoded";
  AtomicFile file(path, AtomicFile::Readers::AsNewFiles);
  if (file.write(encoded) && file.commit()) return {};
  return file.problem();
}

}  // namespace airtime
