// Writing the restorer beside an entry's parts: the template saved, then its patch block filled in.
#pragma once

#include "common/Sha256.h"
#include "splitter/Thread/SplitReport.h"

#include <cstdint>
#include <optional>
#include <string>

// What the restorer checks the rebuilt file against: the split file's size and its CRC-32; and the SHA-256 that
// the files beside the parts carry for the system's own tools.
struct FileCheck {
    int64_t size = 0;
    uint32_t crc = 0;
    Sha256Digest sha256{};
};

// "Restaurador de <fileName>.exe".
std::string RestorerFileName(const std::string& fileName);

// Writes the restorer into folder (which ends with a backslash) as a new file, for partCount parts, with the check
// data of the file. A file of that name already there is never opened: the write fails with ERROR_FILE_EXISTS and
// the file is left as it is. Returns the failure that must end the run, or nothing when the restorer is in place.
// A restorer that could not be written whole is removed: no executable is left that is not whole.
std::optional<SplitFailure> EmitRestorer(const std::string& folder, const std::string& fileName, int partCount,
                                         const FileCheck& check);

// The file name as the system spells it (UTF-16), from the splitter's own form of it.
std::wstring SystemFileName(const std::string& fileName);

// Whether the restorer image can hold fileName: 1 to 255 UTF-16 units, as every file name has. Its ANSI fields
// then always fit.
bool FitsPatchBlock(const std::wstring& fileName);
bool FitsPatchBlock(const std::string& fileName);

// Fills in the blocks of a restorer image held in memory (a mapped file): the part count, the ANSI name and title
// fields, the check data and the name block. For a name without an exact ANSI form (or one too long for its
// field) the ANSI fields get a form with '?' in it, which can open no file. The name must fit (FitsPatchBlock).
void PatchRestorerImage(char* image, const std::wstring& fileName, int partCount, const FileCheck& check);
void PatchRestorerImage(char* image, const std::string& fileName, int partCount, const FileCheck& check);

// Copies text's bytes to field and one zero byte after them; nothing else is touched.
void PutFieldString(const std::string& text, char* field);
