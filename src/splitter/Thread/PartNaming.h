// Names and folders of a split: the file name of a path, its folder, and the names of the parts.
#pragma once

#include <cstddef>
#include <string>

// The longest name one folder entry may have, in UTF-16 units.
constexpr size_t kMaxNameUnits = 255;

// The last component of a path: the text after its last backslash or colon.
std::string FileNameOf(const std::string& path);

// The path's own folder: the path up to and including its last backslash; empty when it has none.
std::string FolderOf(const std::string& path);

// The folder with one final backslash (a drive root such as "C:\" keeps the one it has).
std::string WithTrailingBackslash(const std::string& folder);

// Part n of a split: base name (destination folder + file name), a point and n in decimal.
std::string PartFileName(const std::string& baseName, int n);
