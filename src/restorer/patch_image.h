// The patch block as the restorer reads it from its own image.
#pragma once

// The window title held in the title field.
const char* PatchedTitle();
// The split file's name held in the name field.
const char* PatchedName();
// The stored part count (-1 in a template that was never patched).
int PatchedPartCount();
