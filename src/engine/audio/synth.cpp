#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>

#include "engine/scene/asset_store.h"
#include "engine/scene/scene_file.h"
#include "platform/audio.h"

namespace airtime::synth {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kPeak = 0.9f;

// xorshift32: small, fast and the same everywhere.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
  // Uniform in [-1, 1].
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483647.5f - 1.0f;
  }
  float uniform(float lo, float hi) { return lo + (next() + 1.0f) * 0.5f * (hi - lo); }

 private:
  std::uint32_t state_;
};

std::size_t samplesFor(float seconds) { return static_cast<std::size_t>(std::lround(seconds * kSampleRate)); }

// Sum of sines at whole-number frequencies over exactly one second: it repeats with no seam. The phase is
// taken from the sample index modulo the rate, so rounding is the same at both ends.
std::vector<float> periodicSecond(const std::function<float(float t)>& at) {
  std::vector<float> out(kSampleRate);
  for (int i = 0; i < kSampleRate; ++i) out[i] = at(static_cast<float>(i) / kSampleRate);
  return out;
}

float partial(int hz, float t, float phase = 0.0f) { return std::sin(kTwoPi * static_cast<float>(hz) * t + phase); }

// A noisy loop: many whole-number partials in [lo, hi] Hz with seeded phases and amplitudes. Each partial
// turns by a fixed rotation per sample (in double precision, so it closes its last cycle exactly enough).
std::vector<float> periodicNoise(std::uint32_t seed, int lo, int hi, int count) {
  Noise n(seed);
  std::vector<double> out(kSampleRate, 0.0);
  for (int i = 0; i < count; ++i) {
    int hz = lo + static_cast<int>((n.next() + 1.0f) * 0.5f * static_cast<float>(hi - lo));
    double amp = n.uniform(0.2f, 1.0f);
    double phase = n.uniform(0.0f, kTwoPi);
    double step = 2.0 * std::numbers::pi * hz / kSampleRate;
    double c = std::cos(step), sn = std::sin(step);
    double re = std::cos(phase), im = std::sin(phase);
    for (double& v : out) {
      v += amp * im;
      double r = re * c - im * sn;
      im = re * sn + im * c;
      re = r;
    }
  }
  return std::vector<float>(out.begin(), out.end());
}

void normalize(std::vector<float>& s, float peak = kPeak) {
  float m = 0.0f;
  for (float v : s) m = std::max(m, std::fabs(v));
  if (m <= 0.0f) return;
  for (float& v : s) v = v / m * peak;
}

// One-pole low-pass over white noise: a darker noise.
std::vector<float> noise(std::uint32_t seed, float seconds, float smoothing) {
  Noise n(seed);
  std::vector<float> out(samplesFor(seconds));
  float y = 0.0f;
  for (float& v : out) {
    y += (n.next() - y) * (1.0f - smoothing);
    v = y;
  }
  return out;
}

// Attack then exponential decay, with a short fade to zero at the very end so nothing clicks.
void envelope(std::vector<float>& s, float attackSeconds, float decayPerSecond) {
  std::size_t attack = std::max<std::size_t>(1, samplesFor(attackSeconds));
  std::size_t fade = std::min<std::size_t>(s.size(), samplesFor(0.005f));
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    float g = i < attack ? static_cast<float>(i) / attack : std::exp(-decayPerSecond * (t - attackSeconds));
    if (i + fade >= s.size()) g *= static_cast<float>(s.size() - 1 - i) / std::max<std::size_t>(1, fade);
    s[i] *= g;
  }
}

// A tone whose frequency glides from f0 to f1 over the clip, with phase kept continuous.
std::vector<float> glide(float seconds, float f0, float f1, int harmonics) {
  std::vector<float> out(samplesFor(seconds));
  float phase = 0.0f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    float u = static_cast<float>(i) / static_cast<float>(out.size());
    float f = f0 + (f1 - f0) * u;
    phase += kTwoPi * f / kSampleRate;
    float v = 0.0f;
    for (int h = 1; h <= harmonics; ++h) v += std::sin(phase * static_cast<float>(h)) / static_cast<float>(h);
    out[i] = v;
  }
  return out;
}

void mix(std::vector<float>& into, const std::vector<float>& add, float gain) {
  for (std::size_t i = 0; i < into.size() && i < add.size(); ++i) into[i] += add[i] * gain;
}

// base and layer each brought to a peak of 1, then layer added at gain.
std::vector<float> layered(std::vector<float> base, std::vector<float> layer, float gain) {
  normalize(base, 1.0f);
  normalize(layer, 1.0f);
  mix(base, layer, gain);
  return base;
}

ClipInfo loopClip(std::vector<float> s) {
  normalize(s);
  return {std::move(s), true};
}

ClipInfo oneShot(std::vector<float> s, float attack, float decay) {
  envelope(s, attack, decay);
  normalize(s);
  return {std::move(s), false};
}

ClipInfo engineLoop() {
  // 60 Hz firing and its harmonics, with an uneven mix so it sounds like a motor, not an organ.
  const float amps[] = {1.0f, 0.7f, 0.55f, 0.4f, 0.3f, 0.22f, 0.15f, 0.1f, 0.07f, 0.05f};
  std::vector<float> s = periodicSecond([&](float t) {
    float v = 0.0f;
    for (int h = 1; h <= 10; ++h) v += amps[h - 1] * partial(60 * h, t, 0.37f * static_cast<float>(h * h));
    v += 0.15f * partial(30, t);  // half-order rumble
    return v;
  });
  return loopClip(std::move(s));
}

// The engine heard in its four loops: idle and open throttle, from the front (where the intake roars) and from
// behind. All four share the engine loop's firing at 60 Hz and length, so they crossfade in step.
ClipInfo engineVariantLoop(const float (&amps)[10], std::uint32_t seed, int noiseFrom, int noiseTo, float noiseGain) {
  std::vector<float> s = periodicSecond([&](float t) {
    float v = 0.0f;
    for (int h = 1; h <= 10; ++h) v += amps[h - 1] * partial(60 * h, t, 0.37f * static_cast<float>(h * h));
    return v;
  });
  return loopClip(layered(std::move(s), periodicNoise(seed, noiseFrom, noiseTo, 40), noiseGain));
}

ClipInfo engineIdleLoop() {
  const float amps[] = {1.0f, 0.5f, 0.25f, 0.12f, 0.06f, 0.03f, 0.02f, 0.01f, 0.0f, 0.0f};
  return engineVariantLoop(amps, 14, 60, 240, 0.1f);
}

ClipInfo engineOpenLoop() {
  const float amps[] = {0.8f, 0.8f, 0.7f, 0.65f, 0.6f, 0.5f, 0.4f, 0.3f, 0.25f, 0.2f};
  return engineVariantLoop(amps, 15, 600, 2400, 0.35f);
}

ClipInfo engineIdleOpenLoop() {
  const float amps[] = {1.0f, 0.6f, 0.45f, 0.3f, 0.2f, 0.12f, 0.08f, 0.05f, 0.03f, 0.02f};
  return engineVariantLoop(amps, 16, 300, 1200, 0.2f);
}

ClipInfo boostLoop() {
  std::vector<float> tone = periodicSecond([](float t) { return partial(220, t) + 0.5f * partial(440, t); });
  return loopClip(layered(periodicNoise(11, 300, 3000, 80), std::move(tone), 0.6f));
}

ClipInfo boostStart() {
  return oneShot(layered(glide(0.4f, 110.0f, 220.0f, 4), noise(12, 0.4f, 0.3f), 0.5f), 0.05f, 1.0f);
}

ClipInfo boostEnd() {
  return oneShot(layered(glide(0.5f, 220.0f, 80.0f, 4), noise(13, 0.5f, 0.3f), 0.6f), 0.01f, 6.0f);
}

ClipInfo reverseWhine() {
  // Gear whine with a gentle 5 Hz wobble (whole numbers, so it loops).
  std::vector<float> s = periodicSecond([](float t) {
    float wobble = 1.0f + 0.2f * partial(5, t);
    return wobble * (partial(900, t) + 0.3f * partial(1800, t) + 0.15f * partial(2700, t));
  });
  return loopClip(std::move(s));
}

ClipInfo screech() {
  std::vector<float> tone = periodicSecond([](float t) { return partial(1200, t) + 0.4f * partial(2400, t); });
  return loopClip(layered(periodicNoise(21, 1500, 4000, 60), std::move(tone), 0.8f));
}

ClipInfo rimScrape() {
  std::vector<float> grind = periodicSecond([](float t) { return (1.0f + partial(17, t)) * partial(3100, t); });
  std::vector<float> s = layered(periodicNoise(31, 800, 6000, 120), std::move(grind), 0.5f);
  return loopClip(std::move(s));
}

ClipInfo thump(std::uint32_t seed, float seconds, float f0, float f1, float noiseGain, float decay) {
  return oneShot(layered(glide(seconds, f0, f1, 2), noise(seed, seconds, 0.8f), noiseGain), 0.002f, decay);
}

ClipInfo metalHit(std::uint32_t seed, float seconds, std::initializer_list<float> modes, float decay) {
  std::vector<float> s(samplesFor(seconds));
  Noise n(seed);
  for (float f : modes) {
    float phase = n.uniform(0.0f, kTwoPi);
    float amp = n.uniform(0.4f, 1.0f);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] += amp * std::sin(kTwoPi * f * static_cast<float>(i) / kSampleRate + phase);
  }
  std::vector<float> crack = noise(seed + 1, seconds, 0.5f);
  envelope(crack, 0.001f, decay * 4.0f);
  return oneShot(layered(std::move(s), std::move(crack), 0.7f), 0.001f, decay);
}

ClipInfo crash() {
  std::vector<float> s = noise(41, 1.2f, 0.6f);
  normalize(s, 1.0f);
  ClipInfo body = metalHit(42, 1.2f, {180.0f, 427.0f, 913.0f, 1650.0f}, 4.0f);
  std::vector<float> low = glide(1.2f, 70.0f, 40.0f, 3);
  normalize(low, 1.0f);
  mix(s, body.samples, 0.8f);
  mix(s, low, 0.8f);
  return oneShot(std::move(s), 0.002f, 3.0f);
}

ClipInfo spinWhoosh() {
  std::vector<float> s = noise(51, 0.6f, 0.9f);
  // Swells and falls like air past a spinning body.
  for (std::size_t i = 0; i < s.size(); ++i) {
    float u = static_cast<float>(i) / static_cast<float>(s.size());
    s[i] *= std::sin(std::numbers::pi_v<float> * u) * (0.6f + 0.4f * std::sin(kTwoPi * 3.0f * u));
  }
  normalize(s);
  return {std::move(s), false};
}

ClipInfo click() {
  return oneShot(layered(glide(0.03f, 4000.0f, 2500.0f, 1), noise(61, 0.03f, 0.0f), 0.5f), 0.0005f, 150.0f);
}

ClipInfo tyrePop() {
  return oneShot(layered(noise(71, 0.25f, 0.2f), glide(0.25f, 120.0f, 50.0f, 2), 0.7f), 0.0005f, 18.0f);
}

// How each clip is made, by name, and how long it comes out (so a clip can be timed before it is made).
struct Maker {
  ClipInfo (*make)();
  float seconds;
};

const std::map<std::string, Maker, std::less<>>& makers() {
  static const std::map<std::string, Maker, std::less<>> all = {
      {"engine", {engineLoop, 1.0f}},
      {"engine_idle", {engineIdleLoop, 1.0f}},
      {"engine_open", {engineOpenLoop, 1.0f}},
      {"engine_idle_open", {engineIdleOpenLoop, 1.0f}},
      {"boost", {boostLoop, 1.0f}},
      {"boost_start", {boostStart, 0.4f}},
      {"boost_end", {boostEnd, 0.5f}},
      {"reverse_whine", {reverseWhine, 1.0f}},
      {"screech", {screech, 1.0f}},
      {"rim_scrape", {rimScrape, 1.0f}},
      {"tyre_thump", {[] { return thump(81, 0.15f, 90.0f, 45.0f, 0.4f, 25.0f); }, 0.15f}},
      {"rim_thump", {[] { return metalHit(82, 0.12f, {520.0f, 1330.0f, 2210.0f}, 30.0f); }, 0.12f}},
      {"body_hit_1", {[] { return metalHit(91, 0.3f, {210.0f, 530.0f, 1170.0f}, 14.0f); }, 0.3f}},
      {"body_hit_2", {[] { return metalHit(92, 0.4f, {160.0f, 440.0f, 980.0f, 1720.0f}, 10.0f); }, 0.4f}},
      {"body_hit_3", {[] { return thump(93, 0.35f, 110.0f, 60.0f, 0.9f, 12.0f); }, 0.35f}},
      {"crash", {crash, 1.2f}},
      {"spin_whoosh", {spinWhoosh, 0.6f}},
      {"freewheel_click", {click, 0.03f}},
      {"tyre_pop", {tyrePop, 0.25f}},
  };
  return all;
}

std::map<std::string, ClipInfo, std::less<>> makeBank() {
  std::map<std::string, ClipInfo, std::less<>> b;
  for (const auto& [name, maker] : makers()) b[name] = maker.make();
  return b;
}

}  // namespace

const std::map<std::string, ClipInfo, std::less<>>& bank() {
  static const std::map<std::string, ClipInfo, std::less<>> clips = makeBank();
  return clips;
}

std::string clipNameOf(std::string_view assetPath) {
  std::filesystem::path p(assetPath);
  if (p.extension() != kExtension) return {};
  std::string stem = p.stem().string();
  return makers().contains(stem) ? stem : std::string();
}

void addLoader(AssetStore& assets) {
  // Each clip is made when it is first played, not as its scene loads (all of them take about 70 ms), and once
  // only: its asset is kept by the store.
  assets.addLoader(typeid(AudioClip), [](const std::filesystem::path&, const std::string& path) -> std::unique_ptr<Asset> {
    std::string name = clipNameOf(path);
    if (name.empty())
      throw SceneFileError("\"" + path + "\" is not a synthesised sound (expected <folder>/<name>" +
                           std::string(kExtension) + ")");
    const Maker& maker = makers().find(name)->second;
    return std::make_unique<AudioClip>(path, [make = maker.make] { return make().samples; }, kSampleRate,
                                       samplesFor(maker.seconds));
  });
}

}  // namespace airtime::synth
