// Which texts may go to the system browser: well-formed http: and https: addresses with a host, and nothing
// else (no file:, no javascript:, no option-like or control characters).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace airtime {

// The address as the browser gets it (normalised), or nullopt when it may not be opened.
std::optional<std::string> browserAddress(std::string_view text);

}  // namespace airtime
