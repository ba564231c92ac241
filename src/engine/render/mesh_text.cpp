#include "engine/render/mesh_text.h"

#include <charconv>
#include <climits>

#include "platform/fields.h"

namespace airtime {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

class PlainMeshReader {
 public:
  explicit PlainMeshReader(std::string_view text) : text_(text) {}

  bool read(MeshArrays& out) {
    if (!take('{')) return false;
    bool seen[4] = {};
    if (!take('}')) {
      do {
        int key = readKey();
        if (key < 0 || seen[key] || !take(':')) return false;
        seen[key] = true;
        bool ok = key == 0   ? readTuples<3>(out.vertices)
                  : key == 1 ? readIndices(out.triangles)
                  : key == 2 ? readTuples<2>(out.uv)
                             : readTuples<4>(out.colors);
        if (!ok) return false;
      } while (take(','));
      if (!take('}')) return false;
    }
    skipSpace();
    return at_ == text_.size();
  }

 private:
  void skipSpace() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
      ++at_;
  }

  bool take(char c) {
    skipSpace();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  // The index of the key among vertices, triangles, uv and colors; -1 for any other.
  int readKey() {
    static constexpr std::string_view kKeys[] = {"\"vertices\"", "\"triangles\"", "\"uv\"", "\"colors\""};
    skipSpace();
    for (int i = 0; i < 4; ++i) {
      if (text_.substr(at_, kKeys[i].size()) == kKeys[i]) {
        at_ += kKeys[i].size();
        return i;
      }
    }
    return -1;
  }

  // A JSON number's text at the cursor; `integer` tells whether it has neither fraction nor exponent, as the
  // general reader tells integers from other numbers.
  bool numberText(std::string_view& token, bool& integer) {
    skipSpace();
    std::size_t start = at_;
    auto digits = [&] {
      std::size_t from = at_;
      while (at_ < text_.size() && isDigit(text_[at_])) ++at_;
      return at_ > from;
    };
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    if (at_ < text_.size() && text_[at_] == '0') {
      ++at_;
    } else if (!digits()) {
      return false;
    }
    integer = true;
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      if (!digits()) return false;
      integer = false;
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (!digits()) return false;
      integer = false;
    }
    token = text_.substr(start, at_ - start);
    return true;
  }

  // A number as a field takes it: converted as the general reader converts it (integers exactly, others rounded
  // to the nearest double), within the fields' range, then made a float.
  bool readNumber(float& out) {
    std::string_view token;
    bool integer = false;
    if (!numberText(token, integer)) return false;
    double value = 0.0;
    if (integer) {
      long long whole = 0;
      auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), whole);
      if (error != std::errc{} || end != token.data() + token.size()) return false;
      value = static_cast<double>(whole);
    } else {
      auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
      if (error != std::errc{} || end != token.data() + token.size()) return false;
    }
    if (!NumberRange{}.holds(value)) return false;
    out = static_cast<float>(value);
    return true;
  }

  template <std::size_t N, class T>
  bool readTuples(std::vector<T>& out) {
    if (!take('[')) return false;
    if (take(']')) return true;
    do {
      float v[N];
      if (!take('[')) return false;
      for (std::size_t i = 0; i < N; ++i)
        if ((i > 0 && !take(',')) || !readNumber(v[i])) return false;
      if (!take(']')) return false;
      if constexpr (N == 2) out.push_back({v[0], v[1]});
      if constexpr (N == 3) out.push_back({v[0], v[1], v[2]});
      if constexpr (N == 4) out.push_back({v[0], v[1], v[2], v[3]});
    } while (take(','));
    return take(']');
  }

  bool readIndices(std::vector<int>& out) {
    if (!take('[')) return false;
    if (take(']')) return true;
    do {
      std::string_view token;
      bool integer = false;
      if (!numberText(token, integer) || !integer) return false;
      long long index = 0;
      auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), index);
      if (error != std::errc{} || end != token.data() + token.size() || index < 0 || index > INT_MAX) return false;
      out.push_back(static_cast<int>(index));
    } while (take(','));
    return take(']');
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

std::optional<MeshArrays> readPlainMeshText(std::string_view text) {
  MeshArrays arrays;
  if (!PlainMeshReader(text).read(arrays)) return std::nullopt;
  return arrays;
}

}  // namespace airtime
