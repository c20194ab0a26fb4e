// The files written beside an entry's parts and restorer for the ways back that need nothing but the system:
// a checksum line that sha256sum, shasum and certutil users can check, a batch file that joins the parts on
// Windows and a shell script that joins them on Linux and macOS. Names are data in them, never code.
#pragma once

#include "common/Sha256.h"
#include "splitter/Thread/RestorerEmission.h"
#include "splitter/Thread/SplitReport.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the joiners need to know of the file: its name (UTF-8), its parts, its size and its digest.
struct JoinedFile {
    std::string name;
    int partCount = 0;
    int64_t size = 0;
    Sha256Digest sha256{};
};

// 64 lowercase hexadecimal digits.
std::string HexDigest(const Sha256Digest& digest);

// "<name>.sha256", "Unir <name>.cmd" and "unir <name>.sh". The batch file's own name has every "%" and "!" of the
// name as "_": Windows starts a batch file by a cmd command line, which expands "%PATH%" and, with delayed
// expansion on, "!x!" in its path, so a batch file named with them could not be found. The name inside it is the
// real one.
std::string ChecksumFileName(const std::string& name);
std::string CmdJoinerName(const std::string& name);
std::string ShJoinerName(const std::string& name);

// The three, in the order WriteSidecars writes them.
std::vector<std::string> SidecarNames(const std::string& name);

// One line as sha256sum writes it: the digest, two blanks, the name in UTF-8 and LF. (Its escaped form, for
// names with a backslash or a line break, is never needed: no Windows name holds either.)
std::string ChecksumLine(const Sha256Digest& digest, const std::string& name);

// The batch file: CRLF, UTF-8 without a byte-order mark, code page 65001, no delayed expansion, every line ASCII
// but the names inside it.
std::string CmdJoiner(const JoinedFile& file);

// The POSIX sh script: LF.
std::string ShJoiner(const JoinedFile& file);

// The name as a batch file reads it inside double quotes: every percent sign doubled. Inside quotes nothing
// else of a Windows name is special once delayed expansion is off (a name cannot hold a double quote).
std::string CmdQuoted(const std::string& name);

// The name as one single-quoted shell word.
std::string ShQuoted(const std::string& name);

// Writes the three files into folder (which ends with a backslash) as new files: one whose name is taken fails
// with ERROR_FILE_EXISTS, and the file there is left as it is. Returns the failure that must end the run, naming
// the file; a file that could not be written whole is removed.
std::optional<SplitFailure> WriteSidecars(const std::string& folder, const std::string& fileName, int partCount,
                                          const FileCheck& check);
