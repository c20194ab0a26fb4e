// Libraries loaded while the programs run come from the system's own folder, by their full path. The restorer
// runs from a folder of parts (downloads, a stick) and the splitter from wherever it was saved: Windows would look
// in the program's folder first for a bare name, and load a file of that name lying there.
#pragma once

#include <windows.h>

// The system library of that file name ("dwmapi.dll"), with the libraries it needs looked up beside it; nullptr
// where it cannot be loaded.
HMODULE LoadSystemLibrary(const wchar_t* fileName);
