/*
 * Keeps each sound source's logical state, a playing flag and a position in seconds, without
 * touching an audio device. play() and stop() reset the position and onFrame() moves it on. The
 * registered watcher, if there is one, hears of sources coming and going and receives their
 * one-shots.
 */
#include "platform/audio.h"

#include <cmath>

#include "engine/audio/audio_watch.h"
#include "platform/world.h"

namespace airtime {
namespace {
AudioSourceWatcher* watcher_ = nullptr;
}  // namespace

AudioSourceWatcher* audioWatcher() { return watcher_; }
void setAudioWatcher(AudioSourceWatcher* watcher) { watcher_ = watcher; }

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

void AudioSource::playOneShot(const AudioClip& oneShot, float volumeScale) {
  // One-shots mix over the source's own clip and leave its state alone; only the device hears them.
  if (AudioSourceWatcher* w = audioWatcher()) w->oneShot(*this, oneShot, volumeScale);
}

void AudioSource::onEnable() {
  if (playOnAwake) play();
  if (AudioSourceWatcher* w = audioWatcher()) w->sourceEnabled(*this);
}

void AudioSource::onDisable() {
  playing_ = false;
  if (AudioSourceWatcher* w = audioWatcher()) w->sourceDisabled(*this);
}

void AudioSource::onFrame() {
  if (!playing_ || !clip) return;
  // Only the size of the pitch counts: at 2 or -2 a one-second clip ends after half a second.
  time_ += world().time().deltaTime() * std::fabs(pitch);
  float length = clip->length();
  if (time_ < length) return;
  if (loop && length > 0.0f) {
    // Keeps the overshoot, so 1.02 s into a one-second loop becomes 0.02 s.
    time_ = std::fmod(time_, length);
  } else {
    stop();
  }
}

}  // namespace airtime
