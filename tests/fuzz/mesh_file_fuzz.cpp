// Fuzz target: any bytes as a mesh file.
#include "fuzz/drawing_asset_fuzz.h"
#include "platform/mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  airtime::fuzz::readDrawingAsset(data, size, "meshes/fuzz.mesh.json", typeid(airtime::Mesh));
  return 0;
}
