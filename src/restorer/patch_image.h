// The restorer image's blocks as this program reads them from its own image.
#pragma once

#include "common/RestorerImage.h"

// The ANSI title field's bytes.
const char* PatchedTitleField();
// The ANSI name field's bytes.
const char* PatchedNameField();
// The stored part count (-1 in a template that was never patched).
int PatchedPartCount();
// The split file's size and CRC-32, when the writer recorded them.
restorer_image::CheckData PatchedCheck();
// The split file's name in UTF-16, when the writer recorded it.
void PatchedWideName(restorer_image::WideName& name);
