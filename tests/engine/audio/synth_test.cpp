// Synthesised clips: audible, bounded, of the intended length; loops join without a jump; scene files
// reach them as assets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/synth.h"
#include "engine/scene/scene_file.h"
#include "platform/audio.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

// Seconds each clip is made to last.
const std::map<std::string, float>& intendedLengths() {
  // The lengths are written out here on purpose, apart from the bank, so a clip added, removed or
  // retimed must be changed in this table too. A name missing from it makes the at() lookup in the
  // length test throw.
  static const std::map<std::string, float> lengths = {
      {"engine", 1.0f},        {"engine_idle", 1.0f}, {"engine_open", 1.0f}, {"engine_idle_open", 1.0f},
      {"boost", 1.0f},       {"boost_start", 0.4f}, {"boost_end", 0.5f},
      {"reverse_whine", 1.0f}, {"screech", 1.0f},     {"rim_scrape", 1.0f},  {"tyre_thump", 0.15f},
      {"rim_thump", 0.12f},    {"body_hit_1", 0.3f},  {"body_hit_2", 0.4f},  {"body_hit_3", 0.35f},
      {"crash", 1.2f},         {"spin_whoosh", 0.6f}, {"freewheel_click", 0.03f}, {"tyre_pop", 0.25f}};
  return lengths;
}

// The squares are summed in double so that many small terms are not lost to float rounding. An
// empty clip gives 0 instead of a division by zero.
float rms(const std::vector<float>& s) {
  double sum = 0.0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

// The greatest jump between neighbouring samples, which the loop test uses as its yardstick for
// the seam. With fewer than two samples there are no neighbours and the result is 0.
float largestStep(const std::vector<float>& s) {
  float m = 0.0f;
  for (std::size_t i = 1; i < s.size(); ++i) m = std::max(m, std::fabs(s[i] - s[i - 1]));
  return m;
}

TEST(SynthClips, EveryNamedClipIsMadeAndNoOthers) {
  // Equal counts together with every listed name being present mean the two sets are the same.
  // Without the count, an extra clip in the bank would go unnoticed.
  ASSERT_EQ(synth::bank().size(), intendedLengths().size());
  for (const auto& [name, seconds] : intendedLengths()) EXPECT_TRUE(synth::bank().contains(name)) << name;
}

TEST(SynthClips, AudibleBoundedAndOfTheIntendedLength) {
  for (const auto& [name, clip] : synth::bank()) {
    SCOPED_TRACE(name);
    const std::vector<float>& s = clip.samples;
    // Rounded, not truncated: a float product such as 0.15 s times the rate can land just under a
    // whole number, and truncating would ask for one sample too few.
    auto wanted = static_cast<std::size_t>(std::lround(intendedLengths().at(name) * synth::kSampleRate));
    EXPECT_EQ(s.size(), wanted);
    float peak = 0.0f;
    for (float v : s) {
      // ASSERT leaves the test at the first bad sample, so a broken clip gives one failure and not
      // one per sample.
      ASSERT_TRUE(std::isfinite(v));
      ASSERT_GE(v, -1.0f);
      ASSERT_LE(v, 1.0f);
      peak = std::max(peak, std::fabs(v));
    }
    // Peak and RMS catch different faults. A lone click of height 1 in 10,000 silent samples
    // passes the peak check, but its RMS is only 0.01 and fails the next line.
    EXPECT_GT(peak, 0.5f);
    EXPECT_GT(rms(s), 0.02f);
  }
}

TEST(SynthClips, LoopsJoinEndToStartWithoutAJump) {
  int loops = 0;
  for (const auto& [name, clip] : synth::bank()) {
    if (!clip.loops) continue;
    ++loops;
    SCOPED_TRACE(name);
    const std::vector<float>& s = clip.samples;
    // The prediction below reads the last two samples, and the index size() - 2 would wrap round
    // on a shorter clip.
    ASSERT_GT(s.size(), 2u);
    // The step from the last sample back to the first is no bigger than steps inside the clip...
    float seam = std::fabs(s.front() - s.back());
    EXPECT_LE(seam, largestStep(s));
    // ...and the waveform carries on: the last two samples predict the first.
    float predicted = s.back() + (s.back() - s[s.size() - 2]);
    // A straight line through the last two samples: 0.1 then 0.2 predicts 0.3. This also catches a
    // seam whose step is small but whose slope turns about, which the check above lets through.
    EXPECT_NEAR(s.front(), predicted, 0.25f * largestStep(s));
  }
  // Without this count the test would pass untested if no clip were marked as a loop.
  EXPECT_EQ(loops, 8);  // the four engine loops, boost, reverse whine, screech, rim scrape
  EXPECT_TRUE(synth::bank().at("engine").loops);
}

TEST(SynthClips, EngineLoopIsAHarmonicSeries) {
  // Energy at the 60 Hz fundamental and its harmonics, and next to none between them.
  const std::vector<float>& s = synth::bank().at("engine").samples;
  // One term of a Fourier transform. Using both cosine and sine makes the result independent of
  // phase, and dividing by the squared sample count makes it independent of length: a sine of
  // amplitude A at this frequency gives about A²/4.
  auto power = [&](double hz) {
    double re = 0.0, im = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      double a = 2.0 * 3.14159265358979 * hz * static_cast<double>(i) / synth::kSampleRate;
      re += s[i] * std::cos(a);
      im += s[i] * std::sin(a);
    }
    return (re * re + im * im) / static_cast<double>(s.size() * s.size());
  };
  // The clip lasts one second, so a whole number of hertz fits whole cycles into it and a harmonic
  // hardly leaks into its neighbours. The first pair compared is 60 and 85 Hz, the last 240 and
  // 265 Hz.
  for (int h = 1; h <= 4; ++h) EXPECT_GT(power(60.0 * h), 100.0 * power(60.0 * h + 25.0)) << "harmonic " << h;
}

TEST(SynthClips, OneShotsStartAndEndQuietly) {
  for (const auto& [name, clip] : synth::bank()) {
    if (clip.loops) continue;
    SCOPED_TRACE(name);
    EXPECT_LT(std::fabs(clip.samples.front()), 0.05f);
    EXPECT_LT(std::fabs(clip.samples.back()), 0.05f);
  }
}

TEST(SynthClips, NamesComeFromThePathStem) {
  EXPECT_EQ(synth::clipNameOf("sounds/engine.synth"), "engine");
  EXPECT_EQ(synth::clipNameOf("anywhere/deeper/tyre_pop.synth"), "tyre_pop");
  // A wrong extension and an unknown stem give the same empty string, so a caller has a single
  // case to test for.
  EXPECT_EQ(synth::clipNameOf("sounds/engine.wav"), "");
  EXPECT_EQ(synth::clipNameOf("sounds/violin.synth"), "");
}

TEST(AudioClipMadeLater, IsTimedBeforeAndMakesItsSamplesOnceWhenFirstPlayed) {
  int made = 0;
  // Rate and sample count are passed beside the maker, so the length, 441 / 44100 = 0.01 s, is
  // known without running it.
  AudioClip clip("sounds/beep.synth", [&made] {
    ++made;
    return std::vector<float>(441, 0.5f);
  }, 44100, 441);
  EXPECT_FLOAT_EQ(clip.length(), 0.01f);
  EXPECT_EQ(made, 0) << "nothing made before it is played";
  EXPECT_EQ(clip.samples().size(), 441u);
  EXPECT_EQ(clip.samples().size(), 441u);
  EXPECT_EQ(made, 1);
  EXPECT_FLOAT_EQ(clip.length(), 0.01f);
}

class SynthAssets : public EngineTest {};

TEST_F(SynthAssets, StoreMakesAClipOnceAndRefusesUnknownNames) {
  Asset& a = engine().assets().assetAt("sounds/screech.synth", typeid(AudioClip));
  auto* clip = dynamic_cast<AudioClip*>(&a);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->sampleRate(), synth::kSampleRate);
  EXPECT_EQ(clip->samples(), synth::bank().at("screech").samples);
  EXPECT_EQ(&engine().assets().assetAt("sounds/screech.synth", typeid(AudioClip)), &a);
  EXPECT_THROW(engine().assets().assetAt("sounds/violin.synth", typeid(AudioClip)), SceneFileError);
}

// A clip from the store is as long, before it is made, as it comes out.
TEST_F(SynthAssets, EveryClipIsTimedAsItIsMade) {
  for (const auto& [name, clip] : synth::bank()) {
    auto& asset = dynamic_cast<AudioClip&>(engine().assets().assetAt("sounds/" + name + ".synth", typeid(AudioClip)));
    float before = asset.length();
    // Compared exactly, and read before samples() is called, so a length that only becomes right
    // once the samples exist would fail.
    EXPECT_EQ(before, static_cast<float>(clip.samples.size()) / synth::kSampleRate) << name;
    EXPECT_EQ(asset.samples().size(), clip.samples.size()) << name;
    EXPECT_EQ(asset.length(), before) << name;
  }
}

TEST_F(SynthAssets, SceneFileNamesAClipByItsStem) {
  writeAsset("build.json", R"({"scenes": [{"name": "Garage", "file": "scenes/garage.json"}]})");
  writeAsset("scenes/garage.json", R"({"nodes": [{"name": "Car", "components": [
      {"type": "AudioSource", "clip": "@sounds/engine.synth", "loop": true, "playOnAwake": true}]}]})");
  engine().scenes().load(0);
  runFrames(1);
  Node* car = world().findByName("Car");
  ASSERT_NE(car, nullptr) << engine().scenes().lastError();
  auto* source = car->getComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  ASSERT_TRUE(source->clip);
  EXPECT_FLOAT_EQ(source->clip->length(), 1.0f);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(SynthAssets, LogicalPlayEndsAfterLengthOverPitch) {
  auto& clip = dynamic_cast<AudioClip&>(engine().assets().assetAt("sounds/tyre_pop.synth", typeid(AudioClip)));
  auto& s = world().createNode("Wheel").addComponent<AudioSource>();
  s.clip = &clip;
  s.pitch = 0.5f;  // 0.25 s clip lasts 0.5 s
  s.play();
  // At 60 frames a second the clip ends at frame 30. The checks stand one frame to either side, at
  // 29 and 31, so rounding at the boundary cannot decide the result.
  runFrames(29);  // 0.483 s
  EXPECT_TRUE(s.isPlaying());
  runFrames(2);  // 0.517 s
  EXPECT_FALSE(s.isPlaying());
}

}  // namespace
}  // namespace airtime
