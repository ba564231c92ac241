// Sound clips made by synthesis instead of recordings: mono float samples at 44.1 kHz, the same on every
// run (the noise is seeded). Scene files name them as assets "@sounds/<name>.synth": the file stem is the
// clip's name and no file needs to exist, e.g. "clip": "@sounds/engine.synth".
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace airtime {

class AssetStore;

namespace synth {

inline constexpr int kSampleRate = 44100;
// The asset path suffix the loader answers.
inline constexpr std::string_view kExtension = ".synth";

struct ClipInfo {
  std::vector<float> samples;
  bool loops = false;  // made to repeat without a seam
};

// Every clip by name, made together on the first call and kept for the run. Names: engine, boost, boost_start,
// boost_end, reverse_whine, screech, rim_scrape, tyre_thump, rim_thump, body_hit_1, body_hit_2,
// body_hit_3, crash, spin_whoosh, freewheel_click, tyre_pop.
const std::map<std::string, ClipInfo, std::less<>>& bank();

// The clip's name for an asset path ("sounds/engine.synth" -> "engine"), or empty when the path does not
// name a synthesised clip.
std::string clipNameOf(std::string_view assetPath);

// Lets the store load AudioClip assets at "<folder>/<name>.synth".
void addLoader(AssetStore& assets);

}  // namespace synth
}  // namespace airtime
