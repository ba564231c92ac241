// The ads record of a run report's samples:
//   {"shield": true, "isRuning": false, "rewardBox": {"active": false, "fill": 0},
//    "sdkCalls": [{"t": 12.5, "method": "ChaPing", "args": []}, ...]}
// shield is the ad bridge's (on while there is no bridge yet: nothing has been looked up); isRuning is the ad
// manager's flag of a reward box opened before a level; rewardBox is the box's state and fill (not active,
// fill 0 before the first box); sdkCalls lists every call of the ad SDK so far, with its game time t.
#pragma once

#include <nlohmann/json.hpp>

namespace airtime {

class Engine;

nlohmann::json adsState(Engine& engine);

}  // namespace airtime
