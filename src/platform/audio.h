// Sound sources: a clip played at a pitch and volume from a node. The state here is what game code reads
// and writes; the audio device (when there is one) follows it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/asset.h"
#include "platform/component.h"

namespace airtime {

// A sound: samples at a rate, mono.
class AudioClip : public Asset {
 public:
  AudioClip(std::string path, std::vector<float> samples, int sampleRate)
      : Asset(std::move(path)), samples_(std::move(samples)), sampleRate_(sampleRate) {}
  // A clip of `sampleCount` samples made when they are first asked for (by playing it): timing it needs only
  // the count, so a game without an audio device never makes them.
  AudioClip(std::string path, std::function<std::vector<float>()> make, int sampleRate, std::size_t sampleCount)
      : Asset(std::move(path)), make_(std::move(make)), sampleRate_(sampleRate), sampleCount_(sampleCount) {}
  const std::vector<float>& samples() const {
    if (make_) {
      samples_ = make_();
      make_ = nullptr;
      sampleCount_ = samples_.size();
    }
    return samples_;
  }
  int sampleRate() const { return sampleRate_; }
  // Seconds of playback at pitch 1.
  float length() const { return sampleRate_ > 0 ? static_cast<float>(sampleCount_) / sampleRate_ : 0.0f; }

 private:
  mutable std::vector<float> samples_;
  mutable std::function<std::vector<float>()> make_;
  int sampleRate_;
  mutable std::size_t sampleCount_ = samples_.size();
};

class AudioSource final : public Component {
 public:
  Ref<AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  float dopplerLevel = 1.0f;
  bool loop = false;
  bool playOnAwake = false;

  void play();
  void stop();
  // Plays a clip once over whatever is playing, at volume × scale.
  void playOneShot(const AudioClip& clip, float volumeScale = 1.0f);
  bool isPlaying() const { return playing_; }
  // Seconds into the clip (advances with game time × pitch; a looping clip wraps).
  float time() const { return time_; }
  void setTime(float seconds) { time_ = seconds; }

  void visitFields(FieldVisitor& f) override;
  void onEnable() override;
  void onDisable() override;
  void onFrame() override;

 private:
  bool playing_ = false;
  float time_ = 0.0f;
};

}  // namespace airtime
