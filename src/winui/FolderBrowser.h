// The shell's folder browser: file-system folders only, rooted at the desktop, modal to the application.
#pragma once

#include <optional>
#include <string>

namespace winui {

// Shows the browser with caption above its tree. Returns the chosen folder's path, or nothing when the user
// cancelled or the choice has no file-system path. Call on the UI thread.
std::optional<std::string> BrowseForFolder(const std::string& caption);

} // namespace winui
