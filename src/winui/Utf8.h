// The one conversion between the program's UTF-8 strings and the UTF-16 that the system's wide functions take.
// Every name or text that crosses into Windows goes through here; nothing passes through the ANSI code page.
#pragma once

#include <string>
#include <string_view>

namespace winui {

// UTF-8 to UTF-16. Malformed bytes become U+FFFD, which no file name holds, so a bad name can open no other file.
std::wstring Widen(std::string_view utf8);

// UTF-16 to UTF-8. A lone surrogate becomes U+FFFD.
std::string Narrow(std::wstring_view wide);

// The wide form of a path for the file functions. A path too long for the classic limit is made absolute and
// given the "\\?\" prefix (or "\\?\UNC\" for a share, which makes it 6 units longer), which lifts that limit
// on every supported Windows without the manifest's long-path element or the registry setting; a short path is
// passed as it is. A path already in the "\\?\" form stays as it is; a device path ("\\.\", or either
// prefix written with forward slashes) keeps its prefix, with its slashes and dots resolved when it is long.
std::wstring SystemPath(std::string_view utf8Path);

} // namespace winui
