// A set of parts found on disk from any one of its members, or from a checksum file that names the joined file:
// which parts it has, what is wrong with them, and the strongest check beside them. Used by the "Unir" page and by
// the console; nothing here shows a window.
#pragma once

#include "common/Sha256.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// How the parts are numbered after the point.
enum class PartNumbering {
    Plain, // Fragmo XL's own: name.0, name.1, ... name.10 (no padding, from 0)
    Fixed, // a fixed number of digits, from 0 or from 1: name.000 or name.001, name.002, ...
};

// Where the set's check comes from, strongest first.
enum class JoinCheckSource {
    Sha256File, // a line of a sha256sum-format file naming the joined file: its SHA-256
    Restorer,   // the check block of "Restaurador de <name>.exe": the size and CRC-32
    SizeOnly,   // nothing but the sizes of the parts: the join cannot be proven identical
};

struct JoinCheck {
    JoinCheckSource source = JoinCheckSource::SizeOnly;
    std::string path;      // the checksum file or the restorer read; empty for SizeOnly
    Sha256Digest sha256{}; // Sha256File
    uint32_t crc = 0;      // Restorer
    // The joined file's size when a restorer beside the parts records it (whatever the source): then the parts
    // must add up to it, and parts missing after the last one found are named.
    std::optional<uint64_t> size;
};

// One thing that keeps the set from being joined, or that the user should know.
enum class JoinProblemKind {
    MissingPart,        // name: the part's file name
    WrongSize,          // name, size (its bytes), expected (the part size): a part but the last differs from it
    LastPartTooLarge,   // name, size, expected: the last part is larger than the part size
    EmptyPart,          // name
    SizeDiffers,        // size (the parts' sum), expected (the size the restorer records)
    TooManyParts,       // the numbers span more than 2,147,483,647 parts
    ChecksumUnreadable, // name: a checksum file of the set's name holds no line for the file (or cannot be read);
                        // not blocking, the next check is taken
    RestorerUnreadable, // name: the restorer's check block has its marker but cannot be read; not blocking
};

struct JoinProblem {
    JoinProblemKind kind = JoinProblemKind::MissingPart;
    std::string name;
    uint64_t size = 0;
    uint64_t expected = 0;
    // False for the two notes about a check that could not be read: the set can still be joined.
    bool Blocking() const {
        return kind != JoinProblemKind::ChecksumUnreadable && kind != JoinProblemKind::RestorerUnreadable;
    }
};

// One part present on disk.
struct FoundPart {
    int64_t number = 0;
    uint64_t size = 0;
};

struct JoinSet {
    std::string folder;   // where the parts lie, with its final backslash
    std::string fileName; // the joined file's name, which is also the parts' base name
    PartNumbering numbering = PartNumbering::Plain;
    int width = 0;     // Fixed: the number of digits
    int64_t first = 0; // the first part's number: 0, or 1 for a fixed-width set that starts there
    int64_t count = 0; // parts from first to the last one (found, or recorded by the restorer), missing or not
    std::vector<FoundPart> parts; // the parts present, by number
    uint64_t totalSize = 0;       // the sum of the parts present
    uint64_t partSize = 0;        // the size of every part but the last
    JoinCheck check;
    // At most kMaxProblemsKept are kept; problemsMore counts the others (a huge gap names its first parts).
    static constexpr size_t kMaxProblemsKept = 50;
    std::vector<JoinProblem> problems;
    int64_t problemsMore = 0;

    // Every part is there, of a fitting size, and they add up to the recorded size.
    bool Whole() const;
    // The parts present (the drop sends a file to the "Unir" page only for a set of two or more).
    int64_t PresentCount() const { return static_cast<int64_t>(parts.size()); }
    // The file name of part number n ("name.7", "name.007"), and its full path.
    std::string PartName(int64_t number) const;
    std::string PartPath(int64_t number) const { return folder + PartName(number); }
};

// The set that path belongs to: path is one of its parts, or a checksum file (".sha256", ".sha256sum") whose
// line names a file with parts beside it. Nothing when path is neither. The set may have problems (see Whole).
std::optional<JoinSet> FindJoinSet(const std::string& path);

// True when path is a part of a set with two or more parts present, or a checksum file naming one: what a drop
// sends to the "Unir" page.
bool BelongsToJoinSet(const std::string& path);

// "<name>.sha256", "<name>.sha256sum": the checksum files looked for beside the parts, in that order.
std::vector<std::string> ChecksumFileNames(const std::string& fileName);

// Reads a sha256sum-format text (text or binary mode marks, the escaped form, CRLF or LF) and gives the digest of
// the line naming fileName, compared without its folder; nothing when no line names it.
std::optional<Sha256Digest> DigestNamed(const std::string& text, const std::string& fileName);
