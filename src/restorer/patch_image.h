// The patch block as the restorer reads it from its own image.
#pragma once

#include "check_block.h"

// The window title held in the title field.
const char* PatchedTitle();
// The split file's name held in the name field.
const char* PatchedName();
// The stored part count (-1 in a template that was never patched).
int PatchedPartCount();
// The split file's size and CRC-32, when the writer recorded them.
RecordedCheck PatchedCheck();
