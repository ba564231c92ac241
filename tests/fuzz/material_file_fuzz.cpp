// Fuzz target: any bytes as a material file.
#include "fuzz/drawing_asset_fuzz.h"
#include "platform/material.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  airtime::fuzz::readDrawingAsset(data, size, "materials/fuzz.material.json", typeid(airtime::Material));
  return 0;
}
