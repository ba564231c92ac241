/*
 * Moves component fields to and from JSON through one visitor interface: the component visits its
 * fields by name, and the Reader or Writer it is given handles the value. Reading goes through
 * readObject(), which rejects keys that no visit asked for. Lists and records nest by giving an
 * element or record its own Reader or Writer. Fields are set as they are visited, so a read that
 * throws leaves the earlier ones already changed.
 */
#include "engine/scene/field_json.h"

#include "engine/scene/json_read.h"

#include <cxxabi.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>

namespace airtime {
namespace {

using nlohmann::json;

// Tests shape and type alone; the range of the numbers is left to number(). Passing this test
// makes the fixed indices in the callers valid.
bool isNumberArray(const json& value, std::size_t minSize, std::size_t maxSize) {
  if (!value.is_array() || value.size() < minSize || value.size() > maxSize) return false;
  for (const json& v : value)
    if (!v.is_number()) return false;
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#rrggbb" or "#rrggbbaa".
bool parseHexColor(const std::string& text, Color& out) {
  // Both lengths leave an even count of digits after the '#', so text[i + 1] below stays inside
  // the text.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  // Alpha starts at 1, so a six-digit colour comes out opaque.
  float channels[4] = {0, 0, 0, 1};
  // i steps over digit pairs while k counts channels: "#ff8000" gives 255/255 = 1, 128/255 = about
  // 0.502 and 0/255 = 0.
  for (std::size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
    int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    channels[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  // Written only after the whole text has parsed, so the colour keeps its old value when a digit
  // is bad.
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

// Reads the members of `object` into the fields that visitFields lists; a member that is neither a field nor
// in otherKeys is an error naming `owner`.
void readObject(const std::function<void(FieldVisitor&)>& visitFields, const json& object, const std::string& path,
                const ReferenceReader& references, std::span<const std::string_view> otherKeys,
                const std::string& owner, FieldValues values);

// Fills fields from JSON as they are visited. In object mode an absent key leaves its field
// untouched. The JSON value and the reference reader are held by address, so both must outlive the
// Reader.
class Reader final : public FieldVisitor {
 public:
  // Object mode: fields are looked up by name in `object`.
  Reader(const json& object, std::string path, const ReferenceReader& references, FieldValues values)
      : object_(&object), path_(std::move(path)), references_(references), checked_(values == FieldValues::FromOutside) {}
  // Element mode: every visit reads `value` itself (an array element).
  static Reader element(const json& value, std::string path, const ReferenceReader& references, bool checked) {
    Reader r(value, std::move(path), references, checked ? FieldValues::FromOutside : FieldValues::Copied);
    // From here on lookup() returns the element itself; without the flag it would search the
    // element for a member with the field's name.
    r.elementMode_ = true;
    return r;
  }

  // The names asked for in object mode, including those the object lacked.
  const std::set<std::string, std::less<>>& seen() const { return seen_; }

  void visit(std::string_view name, bool& value) override {
    if (const json* j = lookup(name)) {
      if (!j->is_boolean()) fail(name, "expected true or false", *j);
      value = j->get<bool>();
    }
  }
  void visit(std::string_view name, int& value) override {
    // The plain int visit accepts the full int range, so a value outside it gets this message
    // instead of one about a field's own limits.
    NumberRange whole{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    if (const json* j = lookup(name)) value = wholeNumber(name, *j, whole, "whole number out of the 32-bit range");
  }
  void visitInRange(std::string_view name, int& value, NumberRange range) override {
    if (const json* j = lookup(name)) value = wholeNumber(name, *j, range, "expected a whole number " + rangeText(range));
  }
  void visit(std::string_view name, float& value) override { visitInRange(name, value, {}); }
  void visitInRange(std::string_view name, float& value, NumberRange range) override {
    if (const json* j = lookup(name)) value = number(*j, pathOf(name), range);
  }
  void visit(std::string_view name, std::string& value) override {
    if (const json* j = lookup(name)) {
      if (!j->is_string()) fail(name, "expected a text", *j);
      value = j->get<std::string>();
    }
  }
  void visit(std::string_view name, Vector2& value) override {
    if (const json* j = lookup(name)) {
      if (!isNumberArray(*j, 2, 2)) fail(name, "expected [x, y]", *j);
      value = {numberIn(name, *j, 0, {}), numberIn(name, *j, 1, {})};
    }
  }
  void visit(std::string_view name, Vector3& value) override { visitInRange(name, value, {}); }
  void visitInRange(std::string_view name, Vector3& value, NumberRange range) override {
    if (const json* j = lookup(name)) {
      if (!isNumberArray(*j, 3, 3)) fail(name, "expected [x, y, z]", *j);
      value = {numberIn(name, *j, 0, range), numberIn(name, *j, 1, range), numberIn(name, *j, 2, range)};
    }
  }
  void visit(std::string_view name, Color& value) override {
    if (const json* j = lookup(name)) {
      // A text that is not a valid hex colour falls through to the array test, whose message lists
      // the accepted forms.
      if (j->is_string() && parseHexColor(j->get<std::string>(), value)) return;
      if (!isNumberArray(*j, 3, 4)) fail(name, "expected [r, g, b], [r, g, b, a] or \"#rrggbb[aa]\"", *j);
      value = {numberIn(name, *j, 0, {}), numberIn(name, *j, 1, {}), numberIn(name, *j, 2, {}),
               j->size() == 4 ? numberIn(name, *j, 3, {}) : 1.0f};
    }
  }
  // Accepts a name or an index: with the names "Low" and "High", both "High" and 1 set 1, while 2
  // and -1 end in the error that lists the choices.
  void visit(std::string_view name, EnumField& value) override {
    const json* j = lookup(name);
    if (!j) return;
    auto names = value.names();
    if (j->is_string()) {
      for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == j->get<std::string>()) return value.set(static_cast<int>(i));
    } else if (j->is_number_integer() && j->get<long long>() >= 0 &&
               j->get<long long>() < static_cast<long long>(names.size())) {
      return value.set(static_cast<int>(j->get<long long>()));
    }
    std::string choices;
    for (std::string_view n : names) choices += (choices.empty() ? "" : ", ") + std::string(n);
    fail(name, "expected one of " + choices, *j);
  }
  void visit(std::string_view name, ReferenceField& value) override {
    const json* j = lookup(name);
    if (!j) return;
    // Null is handled here because a ReferenceReader is promised a non-null value.
    if (j->is_null()) {
      value.set(nullptr);
      return;
    }
    std::string path = pathOf(name);
    Object* target = references_(*j, value, path);
    // set() refuses a target of the wrong class; the error then carries the path of the reference,
    // not of the object it names.
    if (!value.set(target))
      throw JsonFieldError(path, "refers to " + describeJson(*j) + ", which is not a " + typeName(value.targetType()));
  }
  void visit(std::string_view name, ArrayField& value) override {
    const json* j = lookup(name);
    if (!j) return;
    if (!j->is_array()) fail(name, "expected a list", *j);
    // Sized before the loop, so that each index visited below exists. The old length does not
    // matter: a list of five read from two values ends with two.
    value.resize(j->size());
    std::string path = pathOf(name);
    for (std::size_t i = 0; i < j->size(); ++i) {
      // The element's path is built here, for example /points/1, because pathOf() adds nothing to
      // it in element mode.
      Reader reader = Reader::element((*j)[i], path + "/" + std::to_string(i), references_, checked_);
      value.visitElement(reader, i);
    }
  }
  void visit(std::string_view name, RecordField& value) override {
    const json* j = lookup(name);
    if (!j) return;
    if (!j->is_object()) fail(name, value.isTyped() ? "expected an object with a \"type\"" : "expected an object", *j);
    std::string path = pathOf(name);
    constexpr std::string_view kTypeKey[] = {"type"};
    std::span<const std::string_view> otherKeys;
    if (value.isTyped()) {
      const json* type = member(*j, "type");
      if (!type) throw JsonFieldError(path, "needs a \"type\"");
      std::string typeName = textAt(*type, path + "/type");
      // The object has to be created before the steps below, since typeName() and visitFields()
      // then speak for the new type.
      if (!value.create(typeName)) throw JsonFieldError(path + "/type", "unknown type \"" + typeName + "\"");
      // "type" is not visited as a field, so readObject() would reject it as unknown if it were
      // not listed here.
      otherKeys = kTypeKey;
    }
    std::string owner = value.isTyped() ? value.typeName() : std::string("this record");
    readObject([&value](FieldVisitor& v) { value.visitFields(v); }, *j, path, references_, otherKeys, owner,
               checked_ ? FieldValues::FromOutside : FieldValues::Copied);
  }

 private:
  const json* lookup(std::string_view name) {
    if (elementMode_) return object_;
    // Recorded before the search, so an absent field still counts as known; readObject() relies on
    // this to tell real fields from misspelt keys.
    seen_.emplace(name);
    auto it = object_->find(name);
    return it == object_->end() ? nullptr : &*it;
  }
  std::string pathOf(std::string_view name) const { return elementMode_ ? path_ : jsonPath(path_, name); }
  [[noreturn]] void fail(std::string_view name, const std::string& expected, const json& got) const {
    throw JsonFieldError(pathOf(name), expected + ", got " + describeJson(got));
  }
  // Values copied from one of our own objects are taken as they are; values from outside must lie in range.
  float number(const json& j, const std::string& path, NumberRange range) const {
    if (checked_) return numberAt(j, path, range);
    if (!j.is_number()) throw JsonFieldError(path, "expected a number, got " + describeJson(j));
    return j.get<float>();
  }
  float numberIn(std::string_view name, const json& list, std::size_t i, NumberRange range) const {
    return number(list[i], pathOf(name) + "/" + std::to_string(i), range);
  }
  // Judges the number as a double, which holds every int exactly: 3.0 is accepted as 3, and 3.5 is
  // refused. Infinity equals its own floor, so it passes the first test and is stopped by the int
  // range.
  int wholeNumber(std::string_view name, const json& j, NumberRange range, const std::string& outOfRange) const {
    double d = j.is_number() ? j.get<double>() : std::nan("");
    if (!j.is_number() || d != std::floor(d)) fail(name, "expected a whole number", j);
    NumberRange whole{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    // The int range applies to copied values too, because converting a double such as 3e9 to int
    // is undefined. Only the field's own range is skipped for them.
    if (!whole.holds(d) || (checked_ && !range.holds(d))) fail(name, outOfRange, j);
    return j.is_number_integer() ? static_cast<int>(j.get<long long>()) : static_cast<int>(d);
  }

  const json* object_;
  std::string path_;
  const ReferenceReader& references_;
  bool checked_;
  bool elementMode_ = false;
  std::set<std::string, std::less<>> seen_;
};

// Mirror of Reader: turns visited fields into JSON. In element mode a visit replaces the whole
// output value; otherwise it adds a member under the field's name.
class Writer final : public FieldVisitor {
 public:
  Writer(json& out, const ReferenceWriter& references, bool elementMode)
      : out_(out), references_(references), elementMode_(elementMode) {}

  void visit(std::string_view name, bool& value) override { put(name, value); }
  void visit(std::string_view name, int& value) override { put(name, value); }
  void visit(std::string_view name, float& value) override { put(name, value); }
  void visit(std::string_view name, std::string& value) override { put(name, value); }
  void visit(std::string_view name, Vector2& value) override { put(name, json::array({value.x, value.y})); }
  void visit(std::string_view name, Vector3& value) override {
    put(name, json::array({value.x, value.y, value.z}));
  }
  void visit(std::string_view name, Color& value) override {
    put(name, json::array({value.r, value.g, value.b, value.a}));
  }
  void visit(std::string_view name, EnumField& value) override {
    auto names = value.names();
    int v = value.get();
    // A value outside the list of names is written as its number, which also keeps the index below
    // within bounds.
    if (v >= 0 && v < static_cast<int>(names.size())) put(name, std::string(names[static_cast<std::size_t>(v)]));
    else put(name, v);
  }
  void visit(std::string_view name, ReferenceField& value) override {
    Object* target = value.get();
    // The null case is settled here, since a ReferenceWriter takes an object by reference. Reader
    // turns the JSON null back into an empty reference.
    put(name, target ? references_(*target) : json(nullptr));
  }
  void visit(std::string_view name, ArrayField& value) override {
    json list = json::array();
    for (std::size_t i = 0; i < value.size(); ++i) {
      json element;
      // Element mode lets the element be a bare value: a list of ints becomes [1, 2], not a list
      // of objects.
      Writer w(element, references_, true);
      value.visitElement(w, i);
      list.push_back(std::move(element));
    }
    put(name, std::move(list));
  }
  void visit(std::string_view name, RecordField& value) override {
    json record = json::object();
    if (value.isTyped()) {
      std::string type = value.typeName();
      if (type.empty()) return put(name, nullptr);
      // Stored beside the record's fields, where Reader looks for it to create the object before
      // reading the rest.
      record["type"] = std::move(type);
    }
    Writer w(record, references_, false);
    value.visitFields(w);
    put(name, std::move(record));
  }

 private:
  void put(std::string_view name, json value) {
    if (elementMode_) out_ = std::move(value);
    else out_[std::string(name)] = std::move(value);
  }

  json& out_;
  const ReferenceWriter& references_;
  bool elementMode_;
};

void readObject(const std::function<void(FieldVisitor&)>& visitFields, const json& object, const std::string& path,
                const ReferenceReader& references, std::span<const std::string_view> otherKeys,
                const std::string& owner, FieldValues values) {
  if (!object.is_object()) throw JsonFieldError(path, "expected an object, got " + describeJson(object));
  Reader reader(object, path, references, values);
  visitFields(reader);
  // Has to follow visitFields(), which fills seen(). With a field maxSpeed, the key "maxSped"
  // matches no visit and is reported here, instead of leaving maxSpeed silently at its old value.
  for (const auto& [key, value] : object.items()) {
    bool known = reader.seen().contains(key);
    for (std::string_view other : otherKeys) known = known || key == other;
    if (!known) throw JsonFieldError(jsonPath(path, key), "no such field on " + owner);
  }
}

}  // namespace

void readFields(Component& component, const json& object, const std::string& path, const ReferenceReader& references,
                std::span<const std::string_view> otherKeys, FieldValues values) {
  // The dynamic class of the component gives the name used when a key is not one of its fields.
  readObject([&component](FieldVisitor& v) { component.visitFields(v); }, object, path, references, otherKeys,
             typeName(typeid(component)), values);
}

json writeFields(Component& component, const ReferenceWriter& references) {
  json out = json::object();
  Writer writer(out, references, false);
  component.visitFields(writer);
  return out;
}

std::string typeName(std::type_index type) {
  int status = 0;
  // __cxa_demangle returns a buffer from malloc, so the pointer must release it with std::free and
  // not delete.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  // Falls back to the raw type name when demangling fails.
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Messages name our own classes without the namespace.
  constexpr std::string_view kNamespace = "airtime::";
  // Loops because template arguments can repeat the namespace: "airtime::Box<airtime::Item>"
  // becomes "Box<Item>".
  for (std::size_t at; (at = name.find(kNamespace)) != std::string::npos;) name.erase(at, kNamespace.size());
  return name;
}

}  // namespace airtime
