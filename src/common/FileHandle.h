// FileHandle, the owner of one Win32 file handle (INVALID_HANDLE_VALUE means none): one of the handle kit's names.
#pragma once

#include "common/Handle.h"
