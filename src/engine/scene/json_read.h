// Small readers for the game's JSON files (scene files, the input map, drawing assets): each names the JSON
// path of a fault with a JsonFieldError.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/scene/field_json.h"
#include "engine/storage/json_text.h"
#include "platform/fields.h"

namespace airtime {

// path + "/" + key, with the key escaped as a JSON pointer does ("~" as "~0", "/" as "~1").
std::string jsonPath(const std::string& path, std::string_view key);

// The member of an object with that key, or null.
const nlohmann::json* member(const nlohmann::json& object, std::string_view key);

// An object whose keys are all among `allowed`; `what` names it in messages ("a node").
void checkKeys(const nlohmann::json& object, const std::string& path, std::span<const std::string_view> allowed,
               std::string_view what);

std::string textAt(const nlohmann::json& value, const std::string& path);

// A number as a float, inside the range (by default ±kMaxFieldMagnitude, which also keeps it finite).
float numberAt(const nlohmann::json& value, const std::string& path, NumberRange range = {});
// The range as messages say it: "from -1 to 100", "above 0".
std::string rangeText(NumberRange range);

}  // namespace airtime
