// Where there is no sound device, OpenAL Soft and the ALSA library it opens each print their errors to standard
// error (nine lines on a machine without a sound card), while the game says it in one line of its own. This
// turns both down before the device opens: OpenAL Soft's log level (unless ALSOFT_LOGLEVEL is set already),
// and ALSA's error handler, whose messages go to the game's debug log instead.
#pragma once

namespace airtime {

void quietAudioLibraries();

}  // namespace airtime
