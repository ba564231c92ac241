// Where sound sources announce themselves: the audio output (when there is one) watches which sources
// are live and hears their one-shots. With no watcher sources just keep their own logical state.
#pragma once

namespace airtime {

class AudioClip;
class AudioSource;

class AudioSourceWatcher {
 public:
  virtual ~AudioSourceWatcher() = default;
  virtual void sourceEnabled(AudioSource& source) = 0;
  virtual void sourceDisabled(AudioSource& source) = 0;
  virtual void oneShot(AudioSource& source, const AudioClip& clip, float volumeScale) = 0;
};

// The one watcher of the process, or null.
AudioSourceWatcher* audioWatcher();
void setAudioWatcher(AudioSourceWatcher* watcher);

}  // namespace airtime
