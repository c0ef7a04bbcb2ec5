#pragma once
// Small file operations the save's own files share (the store, its backups): for the store's
// files only.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Expected.h"

namespace engine::save_files {

// The path in double quotes, for lines on stderr.
std::string Quoted(const std::filesystem::path& path);
// `path` with `suffix` added to its file name.
std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix);
// Whether anything (a file, a folder, a dangling link) has this name.
bool Taken(const std::filesystem::path& path);
// Moves `file` and its log files to `file` + `tag` + the local time (yyyymmdd-hhmmss), with
// "-2", "-3" ... when that name is taken: never overwriting. The new name of the file.
Expected<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string_view tag);

}  // namespace engine::save_files
