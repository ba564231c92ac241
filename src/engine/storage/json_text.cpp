#include "engine/storage/json_text.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log/printable.h"

namespace airtime {
namespace {

using nlohmann::json;

// "line 3, column 17" of a byte offset, counted as the JSON library counts them in its own messages.
std::string lineAndColumn(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::string_view before = text.substr(0, offset);
  std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  std::size_t lineStart = before.rfind('\n');
  std::size_t column = lineStart == std::string_view::npos ? offset : offset - lineStart - 1;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string scalarText(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// The first `length` bytes or fewer, not splitting a UTF-8 character.
std::string cutAt(const std::string& text, std::size_t length) {
  while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  return text.substr(0, length);
}

// Builds the value as the library's own parser would, and stops at the first fault, keeping its message.
class Builder final : public nlohmann::json_sax<json> {
 public:
  explicit Builder(std::string_view text) : text_(text) {}

  json& result() { return root_; }
  // Why the text was refused; valid once parsing has stopped short.
  JsonTextError error() const { return {fault_, byte_, message_}; }

  bool null() override { return add(nullptr); }
  bool boolean(bool value) override { return add(value); }
  bool number_integer(number_integer_t value) override { return add(value); }
  bool number_unsigned(number_unsigned_t value) override { return add(value); }
  bool number_float(number_float_t value, const string_t&) override { return add(value); }
  bool string(string_t& value) override { return add(std::move(value)); }
  bool binary(binary_t& value) override { return add(std::move(value)); }

  bool start_object(std::size_t) override { return open(json::object()); }
  bool key(string_t& name) override {
    slot_ = &(*open_.back())[name];
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(json::array()); }
  bool end_array() override { return close(); }

  bool parse_error(std::size_t position, const std::string& lastToken,
                   const nlohmann::detail::exception& error) override {
    byte_ = position;
    if (error.id == 406) {  // the library's "number overflow"
      fault_ = JsonTextError::Fault::NumberOutOfRange;
      message_ = "parse error at " + lineAndColumn(text_, position) + ": the number " + printable(lastToken, 40) +
                 " is out of range";
    } else {
      // "[json.exception.parse_error.101] parse error at line 3, column 5: ...", whose last part may quote
      // bytes of the text that are not valid UTF-8.
      std::string message = error.what();
      std::size_t at = message.find("] ");
      message_ = printable(at == std::string::npos ? message : message.substr(at + 2), 300);
    }
    return false;
  }

 private:
  // Where the next value goes: the root, the member just named, or the end of the open array.
  json* place() {
    if (open_.empty()) return &root_;
    json& container = *open_.back();
    if (container.is_object()) return slot_;
    container.push_back(nullptr);
    return &container.back();
  }
  bool add(json value) {
    *place() = std::move(value);
    return true;
  }
  bool open(json container) {
    if (open_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
      fault_ = JsonTextError::Fault::TooDeep;
      message_ = "arrays and objects nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
      return false;
    }
    json* at = place();
    *at = std::move(container);
    open_.push_back(at);
    return true;
  }
  bool close() {
    open_.pop_back();
    return true;
  }

  std::string_view text_;
  json root_;
  std::vector<json*> open_;  // the arrays and objects being filled, innermost last
  json* slot_ = nullptr;
  JsonTextError::Fault fault_ = JsonTextError::Fault::Syntax;
  std::size_t byte_ = 0;
  std::string message_ = "not valid JSON";
};

}  // namespace

json parseJsonText(std::string_view text, JsonComments comments) {
  Builder builder(text);
  bool parsed = json::sax_parse(text, &builder, json::input_format_t::json, /*strict=*/true,
                                /*ignore_comments=*/comments == JsonComments::Allowed);
  if (!parsed) throw builder.error();
  return std::move(builder.result());
}

std::string describeJson(const json& value) {
  constexpr std::size_t kShown = 40;
  // Written as compact JSON, with a stack of open arrays and objects instead of recursion, and only until
  // the text is long enough.
  struct Open {
    const json* container;
    json::const_iterator next;
  };
  std::string text;
  std::vector<Open> open;
  auto start = [&](const json& v) {
    if (!v.is_structured()) return void(text += scalarText(v));
    text += v.is_object() ? '{' : '[';
    open.push_back({&v, v.cbegin()});
  };
  start(value);
  while (!open.empty() && text.size() <= kShown) {
    Open& top = open.back();
    if (top.next == top.container->cend()) {
      text += top.container->is_object() ? '}' : ']';
      open.pop_back();
      continue;
    }
    if (top.next != top.container->cbegin()) text += ',';
    json::const_iterator item = top.next++;
    if (top.container->is_object()) text += scalarText(json(item.key())) + ":";
    start(*item);  // may add to `open`, so `top` is not used after this
  }
  return text.size() > kShown ? cutAt(text, kShown - 3) + "..." : text;
}

}  // namespace airtime
