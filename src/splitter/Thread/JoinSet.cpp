/*
 * Finds the set of parts that a given file belongs to and judges whether it can be joined.
 * FindJoinSet makes the path absolute, then either reads it as a sha256sum file and tries each
 * name it lists, or takes the text after the last point as a part number. Both routes list the
 * folder's files named base plus a point plus digits, choose how they are numbered, and hand them
 * to BuildSet. BuildSet keeps the fitting parts by number, settles the check (checksum file first,
 * then the restorer's block, then sizes alone), derives the part size and records every gap or odd
 * size as a problem. Whole then decides from those problems alone.
 */
#include "splitter/Thread/JoinSet.h"

#include "common/FileHandle.h"
#include "common/RestorerImage.h"
#include "splitter/Messages.h"
#include "splitter/Thread/PartNaming.h"
#include "splitter/Thread/PartTable.h"
#include "winui/Utf8.h"

#include <algorithm>
#include <map>

namespace {

// The largest checksum file read: thousands of lines, far more than any set's own.
constexpr DWORD kMaxChecksumFileSize = 4 * 1024 * 1024;
// The most digits a part number may have: 2,147,483,647 parts need ten.
constexpr size_t kMaxNumberDigits = 10;

// Both names are widened to UTF-16 and compared ordinally with case ignored, not by locale, so
// "Name.001" and "NAME.001" are the same name.
bool SameName(const std::string& a, const std::string& b) {
    const std::wstring wa = winui::Widen(a), wb = winui::Widen(b);
    return CompareStringOrdinal(wa.data(), static_cast<int>(wa.size()), wb.data(), static_cast<int>(wb.size()), TRUE) ==
           CSTR_EQUAL;
}

bool EndsWithNoCase(const std::string& text, const std::string& end) {
    // The text must be strictly longer than the ending, so a file named only ".sha256" is not
    // taken for a checksum file.
    return text.size() > end.size() && SameName(text.substr(text.size() - end.size()), end);
}

bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// No overflow check is needed: callers pass at most ten digits, and 9,999,999,999 fits easily in
// int64_t.
int64_t NumberOf(const std::string& digits) {
    int64_t value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

// The whole path, absolute, with backslashes: what the folder and the name are cut from.
std::optional<std::string> FullPath(const std::string& path) {
    const std::wstring wide = winui::Widen(path);
    // With no buffer the call returns the length needed including the terminating null; the second
    // call returns the length without it.
    DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return std::nullopt;
    std::wstring full(length, L'\0');
    length = GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
    // A result as long as the buffer means the path needed more room between the two calls, so it
    // is refused rather than cut.
    if (length == 0 || length >= full.size())
        return std::nullopt;
    full.resize(length);
    return winui::Narrow(full);
}

// A file of the folder whose name is the base, a point and digits.
struct Member {
    std::string digits;
    uint64_t size = 0;
};

// Every file in folder named base + "." + digits (compared as the file system does, without case).
std::vector<Member> MembersOf(const std::string& folder, const std::string& base) {
    std::vector<Member> members;
    const std::string prefix = base + ".";
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileExW(winui::SystemPath(folder + prefix + "*").c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE)
        return members;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        const std::string name = winui::Narrow(found.cFileName);
        // The wildcard match is redone on the long name returned, case-insensitively, and at least
        // one character must follow the point.
        if (name.size() <= prefix.size() || !SameName(name.substr(0, prefix.size()), prefix))
            continue;
        std::string digits = name.substr(prefix.size());
        // Names such as "base.1a" or with eleven or more digits are not members.
        if (!AllDigits(digits) || digits.size() > kMaxNumberDigits)
            continue;
        const uint64_t size = (static_cast<uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        members.push_back(Member{std::move(digits), size});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return members;
}

// Precondition: digits is not empty. "0" and "17" are plain; "007" is padded.
bool Plain(const std::string& digits) {
    return digits == "0" || digits[0] != '0';
}

// How the set is numbered: from the member the user named when there is one (hint), otherwise from what is there.
// Zero (no width) means Plain.
std::optional<int> ChooseWidth(const std::vector<Member>& members, const std::string& hint) {
    auto paddedOfWidth = [&](size_t width) {
        return std::any_of(members.begin(), members.end(),
                           [&](const Member& m) { return m.digits.size() == width && m.digits[0] == '0'; });
    };
    if (!hint.empty()) {
        // A hint of two or more digits with a leading zero is itself padded, so its length is the
        // width.
        if (hint.size() >= 2 && (hint[0] == '0' || paddedOfWidth(hint.size())))
            return static_cast<int>(hint.size());
        return 0;
    }
    // A member numbered "0" can only belong to plain numbering, which starts there.
    if (std::any_of(members.begin(), members.end(), [](const Member& m) { return m.digits == "0"; }))
        return 0;
    // The narrowest padded width wins when members of several padded widths are present.
    for (size_t width = 2; width <= kMaxNumberDigits; ++width)
        if (paddedOfWidth(width))
            return static_cast<int>(width);
    if (std::any_of(members.begin(), members.end(), [](const Member& m) { return Plain(m.digits); }))
        return 0;
    // Every member is "0", padded of width 2 to 10, or plain, so this is reached only when members
    // is empty.
    return std::nullopt;
}

std::optional<std::string> ReadSmallFile(const std::string& path) {
    FileHandle file(CreateFileW(winui::SystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen())
        return std::nullopt;
    LARGE_INTEGER size;
    // Files over 4 MiB are refused before any read, so the whole text is read by one ReadFile.
    if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart > kMaxChecksumFileSize)
        return std::nullopt;
    std::string text(static_cast<size_t>(size.QuadPart), '\0');
    DWORD got = 0;
    // An empty file yields an empty text, which then parses to no lines.
    if (!text.empty() &&
        (!ReadFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &got, nullptr) || got != text.size()))
        return std::nullopt;
    return text;
}

bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(winui::SystemPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One sha256sum line: the digest and the name as written (unescaped).
struct ChecksumLine {
    Sha256Digest digest{};
    std::string name;
};

// Expected layout: an optional backslash, 64 hex digits, a blank, a blank or an asterisk, then the
// name; anything else yields nothing.
std::optional<ChecksumLine> ParseChecksumLine(std::string line) {
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    // A line whose name holds a backslash or a line break starts with a backslash, and the name is escaped.
    bool escaped = false;
    size_t at = 0;
    if (!line.empty() && line[0] == '\\') {
        escaped = true;
        at = 1;
    }
    // At least at + 66 characters are needed so that the two mark characters after the digest can
    // be indexed; a name of length zero is rejected later.
    if (line.size() < at + 64 + 2)
        return std::nullopt;
    ChecksumLine parsed;
    for (size_t i = 0; i < 32; ++i) {
        const int high = HexValue(line[at + 2 * i]), low = HexValue(line[at + 2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        parsed.digest.bytes[i] = static_cast<unsigned char>(high * 16 + low);
    }
    at += 64;
    // Two blanks (text mode) or a blank and an asterisk (binary mode).
    if (line[at] != ' ' || (line[at + 1] != ' ' && line[at + 1] != '*'))
        return std::nullopt;
    std::string name = line.substr(at + 2);
    if (escaped) {
        std::string plain;
        // In the escaped form "\n" becomes a line feed, "\r" a carriage return, and a backslash
        // before any other character is dropped, so "\\" gives one backslash; a lone trailing
        // backslash is kept.
        for (size_t i = 0; i < name.size(); ++i) {
            if (name[i] == '\\' && i + 1 < name.size()) {
                ++i;
                plain += name[i] == 'n' ? '\n' : name[i] == 'r' ? '\r' : name[i];
            } else {
                plain += name[i];
            }
        }
        name = plain;
    }
    if (name.empty())
        return std::nullopt;
    parsed.name = name;
    return parsed;
}

// A leading UTF-8 byte order mark is dropped. Lines are split on line feeds only; the carriage
// return is removed in ParseChecksumLine, and malformed lines are skipped without a note.
std::vector<ChecksumLine> ParseChecksumText(std::string text) {
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    std::vector<ChecksumLine> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (std::optional<ChecksumLine> line = ParseChecksumLine(text.substr(start, end - start)))
            lines.push_back(std::move(*line));
        start = end + 1;
    }
    return lines;
}

// The name a checksum line gives, without any folder before it.
std::string BareName(const std::string& name) {
    const size_t last = name.find_last_of("/\\");
    return last == std::string::npos ? name : name.substr(last + 1);
}

// Past the limit problems are only counted; Whole refuses any set with a counted one, so a dropped
// problem can never be missed.
void AddProblem(JoinSet& set, JoinProblem problem) {
    if (set.problems.size() < JoinSet::kMaxProblemsKept)
        set.problems.push_back(std::move(problem));
    else
        ++set.problemsMore;
}

// The restorer beside the parts, read as data: its check block, its count and its name, never run.
struct RestorerFacts {
    bool found = false;
    bool unreadable = false;
    restorer_image::CheckData check{};
    int32_t count = 0;
};

// found means the file opened; only the first kImageMinimumSize bytes are read, and they must
// start with "MZ" or the restorer is marked unreadable.
RestorerFacts ReadRestorer(const std::string& path, const std::string& fileName) {
    RestorerFacts facts;
    FileHandle file(CreateFileW(winui::SystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen())
        return facts;
    facts.found = true;
    std::vector<unsigned char> image(restorer_image::kImageMinimumSize);
    DWORD got = 0;
    if (!ReadFile(file.Get(), image.data(), static_cast<DWORD>(image.size()), &got, nullptr) || got != image.size() ||
        image[0] != 'M' || image[1] != 'Z') {
        facts.unreadable = true;
        return facts;
    }
    facts.check = restorer_image::ReadCheckBlock(image.data() + restorer_image::kCheckBlockOffset);
    facts.count = restorer_image::ReadPartCount(image.data() + restorer_image::kPartCountOffset);
    restorer_image::WideName name;
    restorer_image::ReadNameBlock(image.data() + restorer_image::kNameBlockOffset, name);
    // A restorer that names another file speaks of nothing here.
    if (name.state == restorer_image::BlockState::Present &&
        !SameName(winui::Narrow(std::wstring_view(name.text, name.length)), fileName)) {
        facts.found = false;
        return facts;
    }
    if (facts.check.state == restorer_image::BlockState::Unreadable)
        facts.unreadable = true;
    return facts;
}

// Settles the set's check: a checksum line (the one given, or one beside the parts), else the restorer's block,
// else the sizes alone. The restorer's size and count are kept whatever the source.
void ChooseCheck(JoinSet& set, const std::optional<std::string>& checksumPath, RestorerFacts& restorer) {
    // The given checksum file comes first, then "<name>.sha256" and "<name>.sha256sum" beside the
    // parts, each skipped if it is the given one; the first holding a line for the file wins.
    std::vector<std::string> candidates;
    if (checksumPath)
        candidates.push_back(*checksumPath);
    for (const std::string& name : ChecksumFileNames(set.fileName))
        if (!checksumPath || !SameName(set.folder + name, *checksumPath))
            candidates.push_back(set.folder + name);
    for (const std::string& path : candidates) {
        // A candidate that does not exist is passed over silently; one that exists but gives no
        // digest becomes a non-blocking problem.
        if (!FileExists(path))
            continue;
        std::optional<std::string> text = ReadSmallFile(path);
        std::optional<Sha256Digest> digest = text ? DigestNamed(*text, set.fileName) : std::nullopt;
        if (!digest) {
            AddProblem(set, JoinProblem{JoinProblemKind::ChecksumUnreadable, FileNameOf(path), 0, 0});
            continue;
        }
        set.check.source = JoinCheckSource::Sha256File;
        set.check.path = path;
        set.check.sha256 = *digest;
        break;
    }
    const std::string restorerPath =
        set.folder + MessageText(Message::RestorerPrefix) + set.fileName + MessageText(Message::RestorerExtension);
    restorer = ReadRestorer(restorerPath, set.fileName);
    if (restorer.found && restorer.unreadable)
        AddProblem(set, JoinProblem{JoinProblemKind::RestorerUnreadable, FileNameOf(restorerPath), 0, 0});
    // The restorer's recorded size is kept even when a checksum file supplied the check, so the
    // parts' sum can still be tested against it.
    if (restorer.found && restorer.check.state == restorer_image::BlockState::Present) {
        set.check.size = restorer.check.size;
        if (set.check.source == JoinCheckSource::SizeOnly) {
            set.check.source = JoinCheckSource::Restorer;
            set.check.path = restorerPath;
            set.check.crc = restorer.check.crc;
        }
    }
}

// The set of base in folder, numbered as width says (0: Plain), from its members on disk.
JoinSet BuildSet(const std::string& folder, const std::string& base, int width, const std::vector<Member>& members,
                 const std::optional<std::string>& checksumPath) {
    JoinSet set;
    set.folder = folder;
    set.fileName = base;
    set.numbering = width == 0 ? PartNumbering::Plain : PartNumbering::Fixed;
    set.width = width;
    std::map<int64_t, uint64_t> byNumber;
    for (const Member& m : members) {
        // Members of another numbering are ignored: with width 3, "a.1" and "a.0001" are not
        // parts.
        const bool fits = width == 0 ? Plain(m.digits) : m.digits.size() == static_cast<size_t>(width);
        if (fits)
            byNumber.emplace(NumberOf(m.digits), m.size);
    }
    // Plain sets start at 0; a fixed-width set starts at 0 only if a part 0 is present, otherwise
    // at 1.
    set.first = (width == 0 || byNumber.count(0)) ? 0 : 1;
    for (const auto& [number, size] : byNumber)
        if (number >= set.first)
            set.parts.push_back(FoundPart{number, size});

    RestorerFacts restorer;
    ChooseCheck(set, checksumPath, restorer);

    // With no parts found, last is first - 1, so count comes out 0 unless the restorer names
    // parts.
    int64_t last = set.parts.empty() ? set.first - 1 : set.parts.back().number;
    // Fragmo XL's own restorer counts its parts: those missing after the last one found are named too.
    if (width == 0 && restorer.found && !restorer.unreadable && restorer.count > 0)
        last = std::max<int64_t>(last, restorer.count - 1);
    set.count = last - set.first + 1;
    // The early return leaves partSize and the problem list incomplete, but TooManyParts is
    // blocking, so Whole is false.
    if (set.count > kMaxPartCount) {
        AddProblem(set, JoinProblem{JoinProblemKind::TooManyParts, std::string(), 0, 0});
        return set;
    }

    // The part size: the one most parts but the last have, the larger on a tie (a part cut short is likelier than
    // one that grew), so a single short or long part is the one named.
    std::map<uint64_t, int64_t> sizes;
    // Example: parts 0 to 3 of 100, 100, 90 and 40 bytes with last 3 give counts {100: 2, 90: 1},
    // so partSize is 100, part 2 gets WrongSize and the 40-byte last part is accepted.
    for (const FoundPart& part : set.parts)
        if (part.number != last)
            ++sizes[part.size];
    // When only the last part is present it gives the part size itself.
    if (!sizes.empty())
        set.partSize = std::max_element(sizes.begin(), sizes.end(), [](const auto& a, const auto& b) {
                           return a.second < b.second || (a.second == b.second && a.first < b.first);
                       })->first;
    else if (!set.parts.empty())
        set.partSize = set.parts.back().size;

    int64_t expected = set.first;
    for (const FoundPart& part : set.parts) {
        // Each number skipped between parts found becomes a MissingPart, named as PartName would
        // build it.
        for (; expected < part.number; ++expected)
            AddProblem(set, JoinProblem{JoinProblemKind::MissingPart, set.PartName(expected), 0, 0});
        expected = part.number + 1;
        set.totalSize += part.size;
        const std::string name = set.PartName(part.number);
        // A zero-size part is reported only as empty, never also as the wrong size.
        if (part.size == 0)
            AddProblem(set, JoinProblem{JoinProblemKind::EmptyPart, name, 0, 0});
        else if (part.number != last && part.size != set.partSize)
            AddProblem(set, JoinProblem{JoinProblemKind::WrongSize, name, part.size, set.partSize});
        else if (part.number == last && part.size > set.partSize)
            AddProblem(set, JoinProblem{JoinProblemKind::LastPartTooLarge, name, part.size, set.partSize});
    }
    // Parts missing after the last one found, up to the restorer's count, are named too.
    for (; expected <= last; ++expected)
        AddProblem(set, JoinProblem{JoinProblemKind::MissingPart, set.PartName(expected), 0, 0});
    // The sum is compared with the recorded size only when no part is missing, so a gap is not
    // reported twice.
    if (set.check.size && set.PresentCount() == set.count && set.totalSize != *set.check.size)
        AddProblem(set, JoinProblem{JoinProblemKind::SizeDiffers, std::string(), set.totalSize, *set.check.size});
    return set;
}

std::optional<JoinSet> FindFromPart(const std::string& folder, const std::string& fileName) {
    // The last point splits base from number: "a.b.001" gives base "a.b" and digits "001"; a name
    // starting with its only point has no base.
    const size_t point = fileName.find_last_of('.');
    if (point == std::string::npos || point == 0)
        return std::nullopt;
    const std::string base = fileName.substr(0, point);
    const std::string digits = fileName.substr(point + 1);
    if (!AllDigits(digits) || digits.size() > kMaxNumberDigits)
        return std::nullopt;
    const std::vector<Member> members = MembersOf(folder, base);
    const std::optional<int> width = ChooseWidth(members, digits);
    if (!width)
        return std::nullopt;
    return BuildSet(folder, base, *width, members, std::nullopt);
}

std::optional<JoinSet> FindFromChecksum(const std::string& folder, const std::string& path) {
    std::optional<std::string> text = ReadSmallFile(path);
    if (!text)
        return std::nullopt;
    // The first line whose bare name has parts beside the checksum file decides the set, and the
    // checksum file is passed on to be tried first.
    for (const ChecksumLine& line : ParseChecksumText(*text)) {
        const std::string base = BareName(line.name);
        if (base.empty())
            continue;
        const std::vector<Member> members = MembersOf(folder, base);
        const std::optional<int> width = ChooseWidth(members, std::string());
        if (width && !members.empty())
            return BuildSet(folder, base, *width, members, path);
    }
    return std::nullopt;
}

} // namespace

// A set needs at least one part, none missing, no problems beyond the kept ones and none that
// blocks.
bool JoinSet::Whole() const {
    if (count < 1 || PresentCount() != count || problemsMore > 0)
        return false;
    return std::none_of(problems.begin(), problems.end(), [](const JoinProblem& p) { return p.Blocking(); });
}

// Fixed numbering pads to width: width 3 and number 7 give "name.007"; a number longer than the
// width is kept whole, never cut.
std::string JoinSet::PartName(int64_t number) const {
    std::string digits = std::to_string(number);
    if (numbering == PartNumbering::Fixed && digits.size() < static_cast<size_t>(width))
        digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    return fileName + "." + digits;
}

std::vector<std::string> ChecksumFileNames(const std::string& fileName) {
    return {fileName + ".sha256", fileName + ".sha256sum"};
}

std::optional<Sha256Digest> DigestNamed(const std::string& text, const std::string& fileName) {
    // The first line whose name, stripped of its folder, matches the file without case decides;
    // later lines are ignored.
    for (const ChecksumLine& line : ParseChecksumText(text))
        if (SameName(BareName(line.name), fileName))
            return line.digest;
    return std::nullopt;
}

std::optional<JoinSet> FindJoinSet(const std::string& path) {
    const std::optional<std::string> full = FullPath(path);
    // The path is made absolute first so a relative one gives a folder, and it must be an existing
    // file, not a folder.
    if (!full || !FileExists(*full))
        return std::nullopt;
    const std::string folder = FolderOf(*full);
    const std::string fileName = FileNameOf(*full);
    if (folder.empty() || fileName.empty())
        return std::nullopt;
    // A name ending in ".sha256" or ".sha256sum", in any case, is read as a checksum file and
    // never as a part.
    if (EndsWithNoCase(fileName, ".sha256") || EndsWithNoCase(fileName, ".sha256sum"))
        return FindFromChecksum(folder, *full);
    return FindFromPart(folder, fileName);
}

bool BelongsToJoinSet(const std::string& path) {
    const std::optional<JoinSet> set = FindJoinSet(path);
    // For a checksum file the set it names must also have two parts present.
    return set && set->PresentCount() >= 2;
}
