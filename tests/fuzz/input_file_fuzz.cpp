// Fuzz target: any bytes as an input file (`airtime run --inputs`), read and then applied to the input state.
#include <stdexcept>

#include "engine/input/input_state.h"
#include "fuzz/fuzz_reader.h"
#include "input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace airtime;
  std::filesystem::path file = fuzz::inputFile(data, size, "fuzz-inputs.json");
  try {
    InputScript script = InputScript::read(file);
    InputState input;
    script.applyUntil(1e9, input);
  } catch (const std::runtime_error& e) {
    fuzz::checkOneLine(e.what());
  }
  return 0;
}
