// A sound source's play state follows game time and pitch.
#include <gtest/gtest.h>

#include "platform/audio.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

// Plays a source for a counted number of 1/60 s frames, then compares its state and clip position
// with game time multiplied by pitch. The fixture keeps one clip, so a second source() call would
// replace the first clip.
class AudioSources : public EngineTest {
 protected:
  AudioSource& source(bool loop) {
    clip_ = std::make_unique<AudioClip>("tone", std::vector<float>(22050, 0.0f), 44100);  // 0.5 s
    auto& s = world().createNode("Speaker").addComponent<AudioSource>();
    s.clip = clip_.get();
    s.loop = loop;
    return s;
  }
  std::unique_ptr<AudioClip> clip_;
};

TEST_F(AudioSources, OneShotClipEndsAfterItsLengthAtPitch) {
  AudioSource& s = source(false);
  s.pitch = 2.0f;  // 0.25 s of game time
  s.play();
  runFrames(12);   // 0.2 s
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.4f, 1e-3f);
  // 16 frames at double pitch make 0.533 s of clip, past its 0.5 s.
  runFrames(4);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSources, LoopWrapsAndTimeScaleZeroHoldsIt) {
  AudioSource& s = source(true);
  s.play();
  runFrames(42);  // 0.7 s
  EXPECT_TRUE(s.isPlaying());
  // 0.7 s less one 0.5 s pass.
  EXPECT_NEAR(s.time(), 0.2f, 1e-3f);
  world().time().setTimeScale(0.0f);
  runFrames(60);
  EXPECT_NEAR(s.time(), 0.2f, 1e-3f);
}

TEST_F(AudioSources, NoClipNoPlay) {
  auto& s = world().createNode("Speaker").addComponent<AudioSource>();
  s.play();
  EXPECT_FALSE(s.isPlaying());
}

}  // namespace
}  // namespace airtime
