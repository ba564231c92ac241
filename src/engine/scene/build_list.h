// The scenes of the game in build order: {"scenes": [{"name": "Title", "file": "scenes/title.json"}, ...]}.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace airtime {

class BuildList {
 public:
  struct Entry {
    std::string name;
    std::string file;  // asset path of the scene file
  };

  BuildList() = default;
  explicit BuildList(std::vector<Entry> entries) : entries_(std::move(entries)) {}
  // Throws SceneFileError for a file that cannot be used.
  static BuildList read(const std::filesystem::path& file);
  // An empty build that remembers why the file could not be used.
  static BuildList unreadable(std::string problem);
  // Why the build list is empty, or empty when it was read.
  const std::string& problem() const { return problem_; }

  int size() const { return static_cast<int>(entries_.size()); }
  const Entry& at(int index) const { return entries_[static_cast<std::size_t>(index)]; }
  // Index of the scene with that name, or -1.
  int indexOf(std::string_view name) const;

 private:
  std::vector<Entry> entries_;
  std::string problem_;
};

}  // namespace airtime
