// Component fields to and from JSON, by field name. Scene files, template copies and run reports use it.
#pragma once

#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "platform/component.h"

namespace airtime {

// A fault in a JSON document at a JSON path (e.g. "/nodes/2/components/0/maxSpeed").
class JsonFieldError : public std::runtime_error {
 public:
  JsonFieldError(std::string path, const std::string& message)
      : std::runtime_error(message), path_(std::move(path)) {}
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Turns a non-null JSON reference value into the object it names; throws JsonFieldError when it cannot.
using ReferenceReader = std::function<Object*(const nlohmann::json& value, ReferenceField& field, const std::string& path)>;
// Turns a referenced object (never null) into JSON.
using ReferenceWriter = std::function<nlohmann::json(Object& target)>;

// Where the values being read come from: outside values (files, --set) must lie in each field's range; values
// copied from one of our own objects are taken as they are.
enum class FieldValues { FromOutside, Copied };

// Sets the fields named in `object`; fields it does not name keep their values. A key that is neither a
// field nor in `otherKeys` is an error, as is a value of the wrong type or, from outside, out of range.
void readFields(Component& component, const nlohmann::json& object, const std::string& path,
                const ReferenceReader& references, std::span<const std::string_view> otherKeys,
                FieldValues values = FieldValues::FromOutside);

// Every field of the component as a JSON object.
nlohmann::json writeFields(Component& component, const ReferenceWriter& references);

// A short readable name of a C++ type, for messages.
std::string typeName(std::type_index type);

}  // namespace airtime
