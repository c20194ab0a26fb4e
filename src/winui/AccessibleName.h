// The name screen readers give a control of the system's own classes (an edit box, a list) whose label is a
// separate window they cannot tie to it.
#pragma once

#include <windows.h>

#include <string>

namespace winui {

// Gives control an accessible name (UTF-8) for as long as it exists; role, when not 0, replaces its role too.
void SetAccessibleName(HWND control, const std::string& name, long role = 0);

} // namespace winui
