/*
 * Checks a text with libcurl's URL parser and returns the address as the parser writes it out
 * again, so the result comes from the same parsed form that was checked.
 */
#include "engine/system/web_address.h"

#include <curl/curl.h>

#include <memory>

namespace airtime {
namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// curl allocates the text, so it is copied and released here; a part the URL lacks gives nullopt.
std::optional<std::string> part(CURLU* url, CURLUPart which) {
  char* text = nullptr;
  if (curl_url_get(url, which, &text, 0) != CURLUE_OK || text == nullptr) return std::nullopt;
  std::string out = text;
  curl_free(text);
  return out;
}

}  // namespace

std::optional<std::string> browserAddress(std::string_view text) {
  // unsigned char matters: as negative chars, UTF-8 bytes would count as below 0x20. Refusing NUL
  // also means c_str() below shows curl the whole text.
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f || c == ' ') return std::nullopt;
  std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
  std::string copy(text);
  // No scheme guessing: "example.org" is not an address here.
  if (!url || curl_url_set(url.get(), CURLUPART_URL, copy.c_str(), 0) != CURLUE_OK) return std::nullopt;
  std::optional<std::string> scheme = part(url.get(), CURLUPART_SCHEME);
  if (!scheme || (*scheme != "https" && *scheme != "http")) return std::nullopt;
  std::optional<std::string> host = part(url.get(), CURLUPART_HOST);
  if (!host || host->empty()) return std::nullopt;
  return part(url.get(), CURLUPART_URL);
}

}  // namespace airtime
