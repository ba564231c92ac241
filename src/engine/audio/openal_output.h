// Sound through OpenAL: every live AudioSource is mirrored into an OpenAL source once a frame (clip,
// play/stop, pitch, gain, looping, position and velocity from the node), with the listener at the node
// named "Main Camera". The components' logical state leads; the device follows it. With no device the
// output stays silent and everything else works the same.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_watch.h"
#include "engine/core/engine_system.h"
#include "platform/vector.h"

namespace airtime {

class World;

class OpenAlOutput final : public EngineSystem, public AudioSourceWatcher {
 public:
  // Opens the default device (or none, which is logged once) and starts watching sources.
  explicit OpenAlOutput(World& world, bool openDevice = true);
  ~OpenAlOutput() override;
  OpenAlOutput(const OpenAlOutput&) = delete;
  OpenAlOutput& operator=(const OpenAlOutput&) = delete;

  bool hasDevice() const { return context_ != nullptr; }
  // Silences the device (a minimised window) and resumes it.
  void setPaused(bool paused);
  bool paused() const { return paused_; }

  // The OpenAL source name that mirrors a component, or 0.
  unsigned alSourceOf(const AudioSource& source) const;
  // Spare sources for one-shots.
  const std::vector<unsigned>& oneShotSources() const { return oneShots_; }

  void render() override;

  void sourceEnabled(AudioSource& source) override;
  void sourceDisabled(AudioSource& source) override;
  void oneShot(AudioSource& source, const AudioClip& clip, float volumeScale) override;

 private:
  struct Voice {
    unsigned al = 0;
    const AudioClip* clip = nullptr;
    float lastTime = 0.0f;
    Vector3 lastPosition;
    bool hasPosition = false;
  };
  struct Buffer {
    unsigned al = 0;
    std::shared_ptr<const bool> alive;
  };
  unsigned bufferFor(const AudioClip& clip);
  void sync(AudioSource& source, Voice& voice, float dt);
  void placeListener(float dt);

  World& world_;
  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
  bool paused_ = false;
  std::unordered_map<AudioSource*, Voice> voices_;
  std::unordered_map<const AudioClip*, Buffer> buffers_;
  std::vector<unsigned> oneShots_;
  Vector3 listenerLast_;
  bool listenerHasPosition_ = false;
};

}  // namespace airtime
