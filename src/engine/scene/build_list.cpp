/*
 * Loads the list of scenes from a JSON file and finds a scene's index by name. read() checks the
 * entries in file order and throws at the first fault, naming the file and the JSON path, so a
 * list it returns has no name twice. An entry's index is its position in the file.
 */
#include "engine/scene/build_list.h"

#include "engine/log/printable.h"
#include "engine/scene/scene_file.h"

namespace airtime {

BuildList BuildList::read(const std::filesystem::path& file) {
  std::string label = printable(file.string());
  nlohmann::json document = readJsonFile(file, label);
  auto fail = [&label](const std::string& path, const std::string& fault) {
    throw SceneFileError(label + ": " + path + ": " + fault);
  };
  if (!document.is_object() || !document.contains("scenes") || !document["scenes"].is_array())
    fail("/scenes", "a build list needs a list of \"scenes\"");
  std::vector<Entry> entries;
  const nlohmann::json& scenes = document["scenes"];
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    const nlohmann::json& s = scenes[i];
    std::string path = "/scenes/" + std::to_string(i);
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") ||
        !s["file"].is_string())
      fail(path, "each scene needs a \"name\" and a \"file\" text");
    Entry e{s["name"].get<std::string>(), s["file"].get<std::string>()};
    // Compares with the entries already accepted, so the message points at the later use: with
    // "Title" at 0 and 2, the fault is at /scenes/2/name.
    for (const Entry& other : entries)
      if (other.name == e.name) fail(path + "/name", "scene name " + inQuotes(e.name) + " is listed twice");
    entries.push_back(std::move(e));
  }
  return BuildList(std::move(entries));
}

BuildList BuildList::unreadable(std::string problem) {
  BuildList empty;
  empty.problem_ = std::move(problem);
  return empty;
}

int BuildList::indexOf(std::string_view name) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace airtime
