// Opening the file to be split.
#pragma once

#include "common/FileHandle.h"

#include <string>

// Opens an existing file for reading and writing, shared with other readers and writers. Asking for write
// access is what turns away a read-only file, a read-only medium, and a file another program holds exclusively.
// Returns false (the error in GetLastError) on any failure; no exception, no message.
bool OpenSourceFile(const std::string& path, FileHandle& file);
