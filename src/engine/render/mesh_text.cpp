#include "engine/render/mesh_text.h"

#include <climits>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/fields.h"

namespace airtime {
namespace {

using json = nlohmann::json;

// Fills the arrays straight from the parser's events, so no JSON document is built for them: a big terrain's
// hundred thousand numbers would each be a value of its own there. Any event outside the plain layout stops
// the parse.
class PlainMeshEvents final : public nlohmann::json_sax<json> {
 public:
  explicit PlainMeshEvents(MeshArrays& out) : out_(out) {}

  bool start_object(std::size_t) override { return depth_++ == 0; }
  bool end_object() override { return --depth_ == 0; }

  bool key(string_t& name) override {
    static constexpr const char* kKeys[] = {"vertices", "triangles", "uv", "colors"};
    for (int i = 0; i < 4; ++i) {
      if (name == kKeys[i] && !seen_[i]) {
        seen_[i] = true;
        array_ = i;
        return true;
      }
    }
    return false;
  }

  bool start_array(std::size_t) override {
    if (depth_ == 1) {
      ++depth_;
      return true;
    }
    if (depth_ != 2 || array_ == kTriangles) return false;
    ++depth_;
    count_ = 0;
    return true;
  }

  bool end_array() override {
    if (depth_-- == 2) return true;
    if (count_ != width()) return false;
    if (array_ == kVertices) out_.vertices.push_back({tuple_[0], tuple_[1], tuple_[2]});
    if (array_ == kUv) out_.uv.push_back({tuple_[0], tuple_[1]});
    if (array_ == kColors) out_.colors.push_back({tuple_[0], tuple_[1], tuple_[2], tuple_[3]});
    return true;
  }

  // Integers are whole numbers to the general reader, whatever their sign or size, until they are read as
  // floats; triangles take only integers.
  bool number_integer(number_integer_t value) override {
    if (array_ == kTriangles) return index(value >= 0 && value <= INT_MAX, value);
    return number(static_cast<double>(value));
  }
  bool number_unsigned(number_unsigned_t value) override {
    if (array_ == kTriangles) return index(value <= INT_MAX, static_cast<long long>(value));
    return number(static_cast<double>(value));
  }
  bool number_float(number_float_t value, const string_t&) override {
    return array_ != kTriangles && number(value);
  }

  bool null() override { return false; }
  bool boolean(bool) override { return false; }
  bool string(string_t&) override { return false; }
  bool binary(binary_t&) override { return false; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  static constexpr int kVertices = 0, kTriangles = 1, kUv = 2, kColors = 3;

  int width() const { return array_ == kVertices ? 3 : array_ == kUv ? 2 : 4; }

  bool index(bool fits, long long value) {
    if (depth_ != 2 || !fits) return false;
    out_.triangles.push_back(static_cast<int>(value));
    return true;
  }

  bool number(double value) {
    if (depth_ != 3 || count_ == width() || !NumberRange{}.holds(value)) return false;
    tuple_[count_++] = static_cast<float>(value);
    return true;
  }

  MeshArrays& out_;
  int depth_ = 0;  // 1 inside the file's object, 2 inside one of its arrays, 3 inside a tuple
  bool seen_[4] = {};
  int array_ = -1;
  float tuple_[4] = {};
  int count_ = 0;
};

}  // namespace

std::optional<MeshArrays> readPlainMeshText(std::string_view text) {
  MeshArrays arrays;
  PlainMeshEvents events(arrays);
  // Comments are refused here: a commented file goes to the general reader, which allows them.
  if (!json::sax_parse(text, &events, json::input_format_t::json, true, false)) return std::nullopt;
  return arrays;
}

}  // namespace airtime
