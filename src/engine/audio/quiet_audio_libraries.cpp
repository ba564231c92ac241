#include "engine/audio/quiet_audio_libraries.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/log.h"

namespace airtime {
namespace {

// ALSA's snd_lib_error_handler_t.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void alsaErrorToDebugLog(const char*, int, const char* function, int, const char* fmt, ...) {
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  log::debug(std::string("audio: ALSA: ") + (function ? function : "") + ": " + text);
}

}  // namespace

void quietAudioLibraries() {
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  // OpenAL Soft opens ALSA by this name too, so it gets the same library and the same handler. The library
  // stays open for the life of the process, as OpenAL's copy does.
  if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL))
    if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
      set(&alsaErrorToDebugLog);
}

}  // namespace airtime
