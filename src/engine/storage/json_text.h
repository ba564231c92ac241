// The one way JSON text from outside the program becomes a value. Every fault of the text is a JsonTextError
// whose what() is one line: malformed text, a number a double cannot hold (1e400) and nesting deeper than
// kMaxJsonDepth, which no file of the game comes near and which keeps every later walk over the value shallow.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace airtime {

inline constexpr int kMaxJsonDepth = 100;  // arrays and objects inside one another

class JsonTextError : public std::runtime_error {
 public:
  enum class Fault { Syntax, NumberOutOfRange, TooDeep };
  JsonTextError(Fault fault, std::size_t byte, const std::string& message)
      : std::runtime_error(message), fault_(fault), byte_(byte) {}
  Fault fault() const { return fault_; }
  // Where the fault was seen, counting bytes from 1; 0 for nesting too deep.
  std::size_t byte() const { return byte_; }

 private:
  Fault fault_;
  std::size_t byte_;
};

enum class JsonComments { Refused, Allowed };

nlohmann::json parseJsonText(std::string_view text, JsonComments comments);

// A JSON value as compact text, cut short for messages (written without recursion, however deep the value).
std::string describeJson(const nlohmann::json& value);

}  // namespace airtime
