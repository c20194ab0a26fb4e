// The names the restorer works with, taken once at start-up: the split file's name and the window's title (from
// the name block, or else from the ANSI fields under the system's code page) and the folder it lies in.
#pragma once

// Reads the blocks and finds the restorer's own folder.
void LoadNames();

// The split file's name, without folder.
const wchar_t* FileName();
// The window's title: "Restaurador de " and the name.
const wchar_t* WindowTitle();
// The restorer's own folder, where the parts lie and the file is rebuilt: in the "\\?\" form, which lifts the
// classic path limit, ending with a backslash. Empty when the system could not say.
const wchar_t* Folder();
// False when the name block carries its marker but cannot be read: the restorer must not guess a name.
bool NameReadable();
