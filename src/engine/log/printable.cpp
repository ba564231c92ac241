/*
 * Walks the text one UTF-8 sequence at a time and either copies the sequence whole or replaces it
 * with an ASCII escape. utf8Length makes the first decision, since a length of 0 marks a byte to
 * escape alone; the later branches pick out valid characters that would still break or disturb a
 * line.
 */
#include "engine/log/printable.h"

#include <cstdio>

namespace airtime {
namespace {

// The length of the valid UTF-8 sequence starting at text[at], or 0 when the byte there starts none.
std::size_t utf8Length(std::string_view text, std::size_t at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  unsigned char second = byte(at + 1);
  // Overlong forms, UTF-16 surrogates and code points beyond U+10FFFF.
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
      (lead == 0xF4 && second > 0x8F))
    return 0;
  return length;
}

std::string escapedByte(const char* format, unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, format, byte);
  return text;
}

}  // namespace

std::string printable(std::string_view text, std::size_t maxBytes) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    // Tested before each piece, so the result can pass the limit by part of a piece and the dots:
    // at 79 of 80 bytes, a 6-byte escape makes 85, and 88 with the dots if text remains.
    if (out.size() >= maxBytes) return out + "...";
    auto byte = static_cast<unsigned char>(text[at]);
    std::size_t length = utf8Length(text, at);
    if (length == 0) {
      out += escapedByte("\\x%02x", byte);
      ++at;
    } else if (byte == '\n') {
      out += "\\n";
      ++at;
    } else if (byte == '\r') {
      out += "\\r";
      ++at;
    } else if (byte == '\t') {
      out += "\\t";
      ++at;
    } else if (byte < 0x20 || byte == 0x7F) {
      out += escapedByte("\\u%04x", byte);
      ++at;
    } else if (length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0) {
      out += escapedByte("\\u%04x", static_cast<unsigned char>(text[at + 1]));  // C1 controls such as U+0085
      at += 2;
    } else if (text.substr(at, 3) == "\xE2\x80\xA8" || text.substr(at, 3) == "\xE2\x80\xA9") {
      out += text[at + 2] == '\xA8' ? "\\u2028" : "\\u2029";  // line and paragraph separators
      at += 3;
    } else {
      out.append(text.substr(at, length));
      at += length;
    }
  }
  return out;
}

std::string inQuotes(std::string_view text) { return "\"" + printable(text, 80) + "\""; }

}  // namespace airtime
