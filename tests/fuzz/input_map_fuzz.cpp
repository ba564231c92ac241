// Fuzz target: any bytes as the input map (assets/input_map.json).
#include "engine/input/input_map.h"
#include "fuzz/fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace airtime;
  std::filesystem::path file = fuzz::inputFile(data, size, "fuzz-input-map.json");
  try {
    readInputMap(file);
  } catch (const InputMapError& e) {
    fuzz::checkOneLine(e.what());
  }
  return 0;
}
