#include "splitter/Thread/JoinFiles.h"

#include "common/Crc32.h"
#include "common/FileHandle.h"
#include "splitter/Thread/HashThread.h"
#include "splitter/Thread/PartNaming.h"
#include "winui/Utf8.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <memory>
#include <new>

namespace {

// How many temporary names are tried before the folder is taken to be unusable.
constexpr unsigned kNameAttempts = 64;
// FAT keeps a file's size in 32 bits.
constexpr uint64_t kLargestFatFile = 0xFFFFFFFFull;

JoinResult Ended(JoinResult result, JoinEnd end) {
    result.end = end;
    return result;
}

JoinResult FailedAt(JoinResult result, JoinOperation operation, const std::string& path, DWORD error) {
    result.end = JoinEnd::Failed;
    result.operation = operation;
    result.path = path;
    result.error = error;
    return result;
}

// The file being joined: a new file under a temporary name in the destination, which the system removes should the
// process end before it is whole, and which takes its real name only once complete and checked.
class TemporaryFile {
public:
    TemporaryFile() = default;
    ~TemporaryFile() { Discard(); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // False (the error in GetLastError) when no new file can be made in folder (with its final backslash).
    bool Create(const std::string& folder) {
        const DWORD seed = GetTickCount() ^ (GetCurrentProcessId() << 4);
        for (unsigned attempt = 0; attempt < kNameAttempts; ++attempt) {
            // The number only makes the name; CREATE_NEW is what claims it.
            char hex[5];
            const unsigned value = (seed + attempt * 40503u) & 0xFFFFu;
            for (int i = 0; i < 4; ++i)
                hex[i] = "0123456789abcdef"[(value >> (4 * (3 - i))) & 0xFu];
            hex[4] = 0;
            path_ = folder + "fxl" + hex + ".tmp";
            file_ = FileHandle(CreateFileW(winui::SystemPath(path_).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                           FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_ARCHIVE, nullptr));
            if (file_.IsOpen()) {
                exists_ = true;
                // From here on the system removes the file should the process end before it is complete.
                removedOnClose_ = RemoveOnClose(true);
                return true;
            }
            const DWORD error = GetLastError();
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
                return false;
        }
        SetLastError(ERROR_FILE_EXISTS);
        return false;
    }

    HANDLE Get() const { return file_.Get(); }
    const std::string& Path() const { return path_; }

    // Puts the whole file on the disk and closes it; false (the error in GetLastError) when the system could not.
    bool Finish() {
        if (!FlushFileBuffers(file_.Get()))
            return false;
        if (removedOnClose_) {
            if (!RemoveOnClose(false))
                return false;
            removedOnClose_ = false;
        }
        return file_.Close();
    }

    // Gives the closed file its name, replacing nothing; false (the error in GetLastError) when the name is taken
    // or the rename failed.
    bool Publish(const std::string& target) {
        if (!MoveFileExW(winui::SystemPath(path_).c_str(), winui::SystemPath(target).c_str(), MOVEFILE_WRITE_THROUGH))
            return false;
        exists_ = false;
        return true;
    }

    // Closes and removes the file; false when it is still there.
    bool Discard() {
        if (!exists_)
            return true;
        exists_ = false;
        const DWORD error = GetLastError();
        file_.Close();
        const std::wstring path = winui::SystemPath(path_);
        const bool gone = DeleteFileW(path.c_str()) || GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES;
        SetLastError(error);
        return gone;
    }

private:
    bool RemoveOnClose(bool remove) {
        FILE_DISPOSITION_INFO disposition;
        disposition.DeleteFile = remove ? TRUE : FALSE;
        return SetFileInformationByHandle(file_.Get(), FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
    }

    std::string path_;
    FileHandle file_;
    bool exists_ = false;
    bool removedOnClose_ = false;
};

// The largest file the destination's file system holds; 0 when it sets no limit a join could reach.
uint64_t LargestFileIn(const std::string& folder) {
    const std::wstring wide = winui::SystemPath(folder);
    wchar_t root[MAX_PATH + 1];
    wchar_t fsName[MAX_PATH + 1];
    if (!GetVolumePathNameW(wide.c_str(), root, MAX_PATH + 1) ||
        !GetVolumeInformationW(root, nullptr, 0, nullptr, nullptr, nullptr, fsName, MAX_PATH + 1))
        return 0;
    // FAT, FAT12, FAT16 and FAT32; exFAT and the others set no such limit.
    return std::wcsncmp(fsName, L"FAT", 3) == 0 ? kLargestFatFile : 0;
}

// One join under way: the buffers, the running checks, how far it has come.
struct Copy {
    HANDLE target;
    char* buffer;     // two blocks: one is read while the other is hashed
    int nextBlock;    // the half the next read fills
    HashThread* hash; // nullptr: no SHA-256 is taken
    bool crcWanted;
    uint32_t crc;
    uint64_t done;
    uint64_t total;
    JoinControl& control;
    const JoinProgress& progress;
};

enum class CopyEnd { Done, Stopped, Failed };

// Appends the part's expected bytes to the target; a pause or a stop is seen between blocks.
CopyEnd AppendPart(Copy& copy, HANDLE part, const std::string& partPath, uint64_t expected,
                   const std::string& targetPath, JoinResult& result) {
    uint64_t remaining = expected;
    while (remaining != 0) {
        if (!copy.control.CheckPoint())
            return CopyEnd::Stopped;
        const DWORD wanted = static_cast<DWORD>(std::min<uint64_t>(remaining, kJoinBlockSize));
        char* block = copy.buffer + static_cast<size_t>(copy.nextBlock) * kJoinBlockSize;
        copy.nextBlock ^= 1;
        DWORD got = 0;
        if (!ReadFile(part, block, wanted, &got, nullptr)) {
            result = FailedAt(result, JoinOperation::ReadPart, partPath, GetLastError());
            return CopyEnd::Failed;
        }
        if (got != wanted) {
            result = FailedAt(result, JoinOperation::PartChanged, partPath, ERROR_FILE_INVALID);
            return CopyEnd::Failed;
        }
        // Taken while the block is still in the processor's caches; the SHA-256 on its own thread.
        if (copy.crcWanted)
            copy.crc = Crc32Update(copy.crc, block, got);
        if (copy.hash)
            copy.hash->Hand(block, got);
        DWORD put = 0;
        if (!WriteFile(copy.target, block, got, &put, nullptr)) {
            result = FailedAt(result, JoinOperation::WriteTarget, targetPath, GetLastError());
            return CopyEnd::Failed;
        }
        if (put != got) {
            result = FailedAt(result, JoinOperation::WriteTarget, targetPath, ERROR_DISK_FULL);
            return CopyEnd::Failed;
        }
        remaining -= got;
        copy.done += got;
        if (copy.progress)
            copy.progress(copy.done, copy.total);
    }
    // A part that grew since it was found would otherwise lose its tail silently.
    LARGE_INTEGER size;
    if (!GetFileSizeEx(part, &size)) {
        result = FailedAt(result, JoinOperation::ReadPart, partPath, GetLastError());
        return CopyEnd::Failed;
    }
    if (static_cast<uint64_t>(size.QuadPart) != expected) {
        result = FailedAt(result, JoinOperation::PartChanged, partPath, ERROR_FILE_INVALID);
        return CopyEnd::Failed;
    }
    return CopyEnd::Done;
}

JoinResult Start(const JoinSet& set, const std::string& destination) {
    JoinResult result;
    result.check = set.check.source;
    result.target = WithTrailingBackslash(destination) + set.fileName;
    result.size = set.totalSize;
    return result;
}

} // namespace

std::optional<JoinResult> CheckJoinDestination(const JoinSet& set, const std::string& destination) {
    JoinResult result = Start(set, destination);
    // The name must be free; nothing of that name is ever opened.
    if (GetFileAttributesW(winui::SystemPath(result.target).c_str()) != INVALID_FILE_ATTRIBUTES)
        return Ended(result, JoinEnd::TargetExists);
    const std::string folder = WithTrailingBackslash(destination);
    const uint64_t largest = LargestFileIn(folder);
    if (largest != 0 && set.totalSize > largest) {
        result.room = largest;
        return Ended(result, JoinEnd::TooLargeForDrive);
    }
    ULARGE_INTEGER available;
    if (GetDiskFreeSpaceExW(winui::SystemPath(folder).c_str(), &available, nullptr, nullptr) &&
        available.QuadPart < set.totalSize) {
        result.room = available.QuadPart;
        return Ended(result, JoinEnd::NoRoom);
    }
    return std::nullopt;
}

JoinResult JoinFiles(const JoinSet& set, const std::string& destination, JoinControl& control,
                     const JoinProgress& progress) {
    JoinResult result = Start(set, destination);
    const std::string folder = WithTrailingBackslash(destination);
    if (!set.Whole())
        return Ended(result, JoinEnd::NotWhole);
    if (std::optional<JoinResult> refused = CheckJoinDestination(set, destination))
        return *refused;
    if (!control.CheckPoint())
        return Ended(result, JoinEnd::Stopped);

    // The buffer and the hash thread come before the file, so a failed allocation leaves nothing behind.
    const bool sha256Wanted = set.check.source == JoinCheckSource::Sha256File;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[2 * static_cast<size_t>(kJoinBlockSize)]);
    std::unique_ptr<HashThread> hash(sha256Wanted ? new (std::nothrow) HashThread : nullptr);
    if (!buffer || (sha256Wanted && !hash))
        return FailedAt(result, JoinOperation::AllocateBuffer, std::string(), ERROR_NOT_ENOUGH_MEMORY);

    TemporaryFile temporary;
    if (!temporary.Create(folder))
        return FailedAt(result, JoinOperation::CreateTemporary, folder, GetLastError());
    // Whatever ends the join from here on, the hash thread lets its block go and the temporary file goes; one that
    // cannot is named.
    auto discarded = [&](JoinResult ended) {
        if (hash)
            hash->Finish();
        if (!temporary.Discard())
            ended.leftBehind = temporary.Path();
        return ended;
    };

    Copy copy{temporary.Get(), buffer.get(), 0,       hash.get(), set.check.source == JoinCheckSource::Restorer, 0, 0,
              set.totalSize,   control,      progress};
    if (progress)
        progress(0, set.totalSize);
    for (const FoundPart& found : set.parts) {
        const std::string partPath = set.PartPath(found.number);
        FileHandle part(CreateFileW(winui::SystemPath(partPath).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (!part.IsOpen())
            return discarded(FailedAt(result, JoinOperation::OpenPart, partPath, GetLastError()));
        LARGE_INTEGER size;
        if (!GetFileSizeEx(part.Get(), &size))
            return discarded(FailedAt(result, JoinOperation::ReadPart, partPath, GetLastError()));
        if (static_cast<uint64_t>(size.QuadPart) != found.size)
            return discarded(FailedAt(result, JoinOperation::PartChanged, partPath, ERROR_FILE_INVALID));
        JoinResult failure = result;
        const CopyEnd end = AppendPart(copy, part.Get(), partPath, found.size, result.target, failure);
        if (end == CopyEnd::Stopped)
            return discarded(Ended(result, JoinEnd::Stopped));
        if (end == CopyEnd::Failed)
            return discarded(failure);
    }

    bool identical = true;
    if (hash) {
        const Sha256Digest digest = hash->Finish();
        identical = std::memcmp(digest.bytes, set.check.sha256.bytes, sizeof digest.bytes) == 0;
    } else if (copy.crcWanted) {
        identical = copy.crc == set.check.crc;
    }
    if (set.check.size && copy.done != *set.check.size)
        identical = false;
    if (!identical)
        return discarded(Ended(result, JoinEnd::Damaged));

    if (!temporary.Finish())
        return discarded(FailedAt(result, JoinOperation::FinishTarget, result.target, GetLastError()));
    if (!temporary.Publish(result.target)) {
        const DWORD error = GetLastError();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
            return discarded(Ended(result, JoinEnd::TargetExists));
        return discarded(FailedAt(result, JoinOperation::RenameTarget, result.target, error));
    }
    return Ended(result, sha256Wanted || copy.crcWanted ? JoinEnd::Verified : JoinEnd::Unproven);
}
