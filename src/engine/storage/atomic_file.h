// Replacing a file so that a crash, a kill or a full disk leaves either the old or the new contents, never a mix.
#pragma once

#include <filesystem>
#include <string_view>

namespace airtime {

// Writes bytes to a temp file beside path (path's name + ".tmp." + 6 random characters), syncs it and renames it
// over path, creating the folder if needed. On failure the temp file is removed, path is left as it was, one error
// naming the file and the OS error is logged, and false is returned. A failure to sync the folder after the rename
// also returns false: the new contents are then in place but may not survive a power cut.
bool replaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Deletes temp files that a killed replaceFileAtomically left beside path. Only for files one process writes.
void removeUnfinishedReplacements(const std::filesystem::path& path);

}  // namespace airtime
