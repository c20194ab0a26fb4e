// The one place where the layer registers its window classes.
#pragma once

#include <windows.h>

namespace winui {

// Registers a class of the program's module with the arrow pointer and the face colour as background, once
// per process: true when the class is there, registered now or before.
bool RegisterWindowClass(const char* className, WNDPROC procedure);

} // namespace winui
