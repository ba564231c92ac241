// What an ad placement or the reward box runs when the player may go on (a level load, nothing at all).
#pragma once

#include <functional>

namespace airtime {

using Continuation = std::function<void()>;

}  // namespace airtime
