// Small readers for the game's JSON files (scene files, the input map): each names the JSON path of a fault
// with a JsonFieldError.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/scene/field_json.h"

namespace airtime {

// A JSON value as text, cut short for messages.
std::string describeJson(const nlohmann::json& value);

// The member of an object with that key, or null.
const nlohmann::json* member(const nlohmann::json& object, std::string_view key);

// An object whose keys are all among `allowed`; `what` names it in messages ("a node").
void checkKeys(const nlohmann::json& object, const std::string& path, std::span<const std::string_view> allowed,
               std::string_view what);

std::string textAt(const nlohmann::json& value, const std::string& path);

}  // namespace airtime
