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

// Writes "Restaurador de <fileName>.exe" into folder (which ends with a backslash) for partCount parts, with
// the check data of the file. Returns the failure that must end the run, or nothing when the restorer is in
// place. A restorer that could not be written whole is removed: no executable is left that is not whole.
std::optional<SplitFailure> EmitRestorer(const std::string& folder, const std::string& fileName, int partCount,
                                         const FileCheck& check);

// Whether the restorer's texts for fileName (its name and its title) fit their fields of the patch block.
bool FitsPatchBlock(const std::string& fileName);

// Fills in the patch block and the check block of a restorer image held in memory (a mapped file): the part
// count, the name, the title and the check data. The texts must fit (FitsPatchBlock).
void PatchRestorerImage(char* image, const std::string& fileName, int partCount, const FileCheck& check);

// Copies text's bytes to field and one zero byte after them; nothing else is touched.
void PutFieldString(const std::string& text, char* field);
