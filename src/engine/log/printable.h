// Outside text (a key, a name, a file path, a command-line argument) made safe to put inside a one-line
// message: it stays on one line and stays valid UTF-8, whatever bytes it holds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace airtime {

// Valid UTF-8 is kept as it is, except control characters, which become \n, \r, \t or \u00XX; a byte that is
// not part of valid UTF-8 becomes \xNN. Backslashes are kept, so applying it twice changes nothing more.
// Longer results are cut at a character boundary after about maxBytes and end in "...".
std::string printable(std::string_view text, std::size_t maxBytes = std::string::npos);

// printable(text, 80) in double quotes, for names and values inside messages.
std::string inQuotes(std::string_view text);

}  // namespace airtime
