// Fuzz target: any bytes in the settings file load as settings or are set aside, never crash, and the store
// still saves and reads back.
#include "engine/storage/settings_file.h"
#include "fuzz/fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace airtime;
  std::filesystem::path file = fuzz::inputFile(data, size, "settings.json");
  SettingsFile settings(file);
  settings.setInt("YinSi", 1);
  if (!settings.save()) __builtin_trap();
  SettingsFile reread(file);
  if (reread.getInt("YinSi") != 1) __builtin_trap();
  return 0;
}
