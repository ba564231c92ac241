// The report of a headless run:
//   {"scene": ..., "vehicle": ..., "fps": ..., "samples": [S, ...], "final": S}
// with a sample S every 0.1 s of the run's clock:
//   {"t": ..., "vehicle": {...}, "skidMarks": N, "tracked": {"NAME": {"position": [x, y, z], "velocity": [x, y, z],
//                                                     "active": true, "count": 1}},
//    "camera": {"pos": 0, "mode": false, "locked": true, "toTarget": ...},
//    "hud": {"speed": "100", "gear": "3", "chain": "x0", "stunt": ..., "stuntSmall": ..., "score": "Score: 0",
//            "stuntPoints": "Stunt: 0"},
//    "flow": {"scene": "Menu", "index": 2, "timeScale": 1, "states": {"Menu Flow": "Choosing"}},
//    "ads": {"shield": true, "isRuning": false, "rewardBox": {"active": false, "fill": 0}, "sdkCalls": [...]}}
// t is the run's clock (game time follows it while the time scale is 1). A tracked UI element adds its
// "screenRect" [x, y, width, height] in pixels from the screen's top-left, a UI text its "text". "flow" is the scene running (index
// null for a scene file outside the build) and each live state machine's state, by the machine's name.
// "vehicle" holds the driven vehicle's fields by name (vectors as arrays) with its name (its template's root's),
// position, rotation (Euler angles) and velocity; null while there is none. "skidMarks" counts the live skid-mark objects. "camera" is the
// chase camera's view, lock state and distance to the car it follows (null before it follows one), or null
// without a chase camera. "hud" is what the driving display's texts read, or null while no display is active.
// "ads" is the ad state (ads_report.h).
//
// Samples go to a ReportStream as they are taken; the other members are written by finish().
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "report_stream.h"

namespace airtime {

class Engine;

class RunReport {
 public:
  RunReport(Engine& engine, std::string scene, std::string vehicle, double fps, std::vector<std::string> tracked,
            ReportStream& stream);

  // After every frame: takes a sample each time another 0.1 s of game time has passed.
  void afterFrame();
  // Takes the final sample and writes the report; false (the stream says why) when it cannot be written.
  bool finish();

 private:
  nlohmann::json sample() const;
  nlohmann::json vehicleState() const;
  int skidMarkCount() const;

  Engine& engine_;
  ReportStream& stream_;
  nlohmann::json records_;  // every member but "samples"
  std::vector<std::string> tracked_;
  long long samplesTaken_ = 0;
};

}  // namespace airtime
