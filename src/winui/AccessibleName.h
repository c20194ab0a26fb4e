// The name screen readers give a control of the system's own classes (an edit box, a list) whose label is a
// separate window they cannot tie to it.
#pragma once

#include <windows.h>

#include <string>

namespace winui {

// Gives control an accessible name (UTF-8) for as long as it exists, or leaves it its own when name is empty;
// role, when not 0, replaces its role too (the system's object of some classes knows no better one). Set again,
// the name changes and a role set before stays unless another is given.
void SetAccessibleName(HWND control, const std::string& name, long role = 0);

} // namespace winui
