#include "platform/audio.h"

#include <cmath>

#include "platform/world.h"

namespace airtime {

void AudioSource::visitFields(FieldVisitor& f) {
  field(f, "clip", clip);
  field(f, "volume", volume);
  field(f, "pitch", pitch);
  field(f, "dopplerLevel", dopplerLevel);
  field(f, "loop", loop);
  field(f, "playOnAwake", playOnAwake);
}

void AudioSource::play() {
  playing_ = clip.get() != nullptr;
  time_ = 0.0f;
}

void AudioSource::stop() {
  playing_ = false;
  time_ = 0.0f;
}

void AudioSource::playOneShot(const AudioClip&, float) {
  // One-shots mix over the source's own clip and leave its state alone; only the device hears them.
}

void AudioSource::onEnable() {
  if (playOnAwake) play();
}

void AudioSource::onDisable() { playing_ = false; }

void AudioSource::onFrame() {
  if (!playing_ || !clip) return;
  time_ += world().time().deltaTime() * std::fabs(pitch);
  float length = clip->length();
  if (time_ < length) return;
  if (loop && length > 0.0f) {
    time_ = std::fmod(time_, length);
  } else {
    stop();
  }
}

}  // namespace airtime
