#include "splitter/Thread/RestorerEmission.h"

#include "restorer/patch_block.h"
#include "splitter/Messages.h"
#include "common/FileHandle.h"

#include <cstring>

namespace {

// A mapping object and a view of it, released in the order the system wants.
class MappedFile {
public:
    explicit MappedFile(HANDLE file) {
        mapping_ = CreateFileMappingA(file, nullptr, PAGE_READWRITE, 0, 0, nullptr);
        if (mapping_)
            view_ = static_cast<char*>(MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    }
    ~MappedFile() { Release(); }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    char* view() const { return view_; }

    // Writes the view back and lets it go; false (error in GetLastError) when the system refused.
    bool Release() {
        bool ok = true;
        if (view_) {
            ok = FlushViewOfFile(view_, 0) != FALSE;
            ok = UnmapViewOfFile(view_) != FALSE && ok;
            view_ = nullptr;
        }
        if (mapping_) {
            ok = CloseHandle(mapping_) != FALSE && ok;
            mapping_ = nullptr;
        }
        return ok;
    }

private:
    HANDLE mapping_ = nullptr;
    char* view_ = nullptr;
};

std::optional<SplitFailure> Failure(const std::string& path, DWORD error) {
    return SplitFailure{SplitOperation::EmitRestorer, path, error};
}

} // namespace

void PutFieldString(const std::string& text, char* field) {
    std::memcpy(field, text.data(), text.size());
    field[text.size()] = '\0';
}

std::optional<SplitFailure> EmitRestorer(const std::string& folder, const std::string& fileName, int partCount) {
    const std::string path =
        folder + MessageText(Message::RestorerPrefix) + fileName + MessageText(Message::RestorerExtension);
    const std::string title = std::string(MessageText(Message::RestorerPrefix)) + fileName;
    // A text that would run past its field into the next one is refused before anything is written.
    if (fileName.size() > patch_block::kFieldTextSize || title.size() > patch_block::kFieldTextSize)
        return Failure(path, ERROR_FILENAME_EXCED_RANGE);

    HRSRC found = FindResourceA(nullptr, "RECUPERADOR_BASE", "FILE");
    HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    const void* image = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = found ? SizeofResource(nullptr, found) : 0;
    if (!image || size < patch_block::kBlockEnd)
        return Failure(path, found ? ERROR_INVALID_DATA : ERROR_RESOURCE_NAME_NOT_FOUND);

    {
        FileHandle saved(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!saved.IsOpen())
            return Failure(path, GetLastError());
        DWORD written = 0;
        if (!WriteFile(saved.Get(), image, size, &written, nullptr))
            return Failure(path, GetLastError());
        if (written != size)
            return Failure(path, ERROR_DISK_FULL);
        if (!saved.Close())
            return Failure(path, GetLastError());
    }

    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen())
        return Failure(path, GetLastError());
    MappedFile mapped(file.Get());
    if (!mapped.view())
        return Failure(path, GetLastError());
    const int32_t count = partCount; // little-endian, as the image is read on x86
    std::memcpy(mapped.view() + patch_block::kPartCountOffset, &count, sizeof count);
    PutFieldString(fileName, mapped.view() + patch_block::kNameFieldOffset);
    PutFieldString(title, mapped.view() + patch_block::kTitleFieldOffset);
    if (!mapped.Release())
        return Failure(path, GetLastError());
    if (!FlushFileBuffers(file.Get()))
        return Failure(path, GetLastError());
    if (!file.Close())
        return Failure(path, GetLastError());
    return std::nullopt;
}
