#include "splitter/Thread/RestorerEmission.h"

#include "restorer/patch_block.h"
#include "splitter/Messages.h"
#include "common/FileHandle.h"
#include "winui/Utf8.h"

#include <cstdint>
#include <cstring>

namespace {

// A mapping object and a view of it, released in the order the system wants.
class MappedFile {
public:
    explicit MappedFile(HANDLE file) {
        mapping_ = CreateFileMappingW(file, nullptr, PAGE_READWRITE, 0, 0, nullptr);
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

namespace {

// Writes value's bytes at to, least significant first, as the restorer reads them on x86.
template <typename T> void PutLittleEndian(char* to, T value) {
    for (size_t i = 0; i < sizeof(T); ++i)
        to[i] = static_cast<char>((static_cast<uint64_t>(value) >> (8 * i)) & 0xFF);
}

// The block the restorer verifies the rebuilt file against.
void PutCheckBlock(char* block, const FileCheck& check) {
    std::memset(block, 0, patch_block::kCheckBlockSize);
    std::memcpy(block + patch_block::kCheckMarkerAt, patch_block::kCheckMarker, sizeof patch_block::kCheckMarker);
    PutLittleEndian(block + patch_block::kCheckVersionAt, static_cast<uint32_t>(patch_block::kCheckVersion));
    PutLittleEndian(block + patch_block::kCheckSizeAt, static_cast<uint64_t>(check.size));
    PutLittleEndian(block + patch_block::kCheckCrcAt, check.crc);
}

std::string TitleFor(const std::string& fileName) {
    return std::string(MessageText(Message::RestorerPrefix)) + fileName;
}

// Saves the template to path and patches it there; the failure that stops it, if any. The file may be left
// incomplete: the caller removes it.
std::optional<SplitFailure> SaveAndPatch(const std::string& path, const void* image, DWORD size,
                                         const std::string& fileName, int partCount, const FileCheck& check,
                                         bool& created) {
    {
        FileHandle saved(CreateFileW(winui::SystemPath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!saved.IsOpen())
            return Failure(path, GetLastError());
        created = true;
        DWORD written = 0;
        if (!WriteFile(saved.Get(), image, size, &written, nullptr))
            return Failure(path, GetLastError());
        if (written != size)
            return Failure(path, ERROR_DISK_FULL);
        if (!saved.Close())
            return Failure(path, GetLastError());
    }

    FileHandle file(CreateFileW(winui::SystemPath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen())
        return Failure(path, GetLastError());
    MappedFile mapped(file.Get());
    if (!mapped.view())
        return Failure(path, GetLastError());
    PatchRestorerImage(mapped.view(), fileName, partCount, check);
    if (!mapped.Release())
        return Failure(path, GetLastError());
    if (!FlushFileBuffers(file.Get()))
        return Failure(path, GetLastError());
    if (!file.Close())
        return Failure(path, GetLastError());
    return std::nullopt;
}

} // namespace

bool FitsPatchBlock(const std::string& fileName) {
    return fileName.size() <= patch_block::kFieldTextSize && TitleFor(fileName).size() <= patch_block::kFieldTextSize;
}

void PatchRestorerImage(char* image, const std::string& fileName, int partCount, const FileCheck& check) {
    PutLittleEndian(image + patch_block::kPartCountOffset, static_cast<int32_t>(partCount));
    PutFieldString(fileName, image + patch_block::kNameFieldOffset);
    PutFieldString(TitleFor(fileName), image + patch_block::kTitleFieldOffset);
    PutCheckBlock(image + patch_block::kCheckBlockOffset, check);
}

std::optional<SplitFailure> EmitRestorer(const std::string& folder, const std::string& fileName, int partCount,
                                         const FileCheck& check) {
    const std::string path =
        folder + MessageText(Message::RestorerPrefix) + fileName + MessageText(Message::RestorerExtension);
    // A text that would run past its field into the next one is refused before anything is written.
    if (!FitsPatchBlock(fileName))
        return Failure(path, ERROR_FILENAME_EXCED_RANGE);

    HRSRC found = FindResourceW(nullptr, L"RECUPERADOR_BASE", L"FILE");
    HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    const void* image = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = found ? SizeofResource(nullptr, found) : 0;
    if (!image || size < patch_block::kCheckBlockOffset + patch_block::kCheckBlockSize)
        return Failure(path, found ? ERROR_INVALID_DATA : ERROR_RESOURCE_NAME_NOT_FOUND);

    bool created = false;
    std::optional<SplitFailure> failure = SaveAndPatch(path, image, size, fileName, partCount, check, created);
    // A restorer cut short or left unpatched would run and rebuild nothing right: no such file stays.
    if (failure && created)
        DeleteFileW(winui::SystemPath(path).c_str());
    return failure;
}
