#include "splitter/Thread/RestorerEmission.h"

#include "common/RestorerImage.h"
#include "splitter/Messages.h"
#include "common/FileHandle.h"
#include "winui/Utf8.h"

#include <algorithm>
#include <cstdint>

namespace {

// A mapping object and a view of it, released in the order the system wants.
class MappedFile {
public:
    explicit MappedFile(HANDLE file) : mapping_(CreateFileMappingW(file, nullptr, PAGE_READWRITE, 0, 0, nullptr)) {
        if (mapping_.IsOpen())
            view_ = MappedView(MapViewOfFile(mapping_.Get(), FILE_MAP_ALL_ACCESS, 0, 0, 0));
    }

    char* view() const { return static_cast<char*>(view_.Get()); }

    // Writes the view back and lets it go; false (error in GetLastError) when the system refused.
    bool Release() {
        bool ok = true;
        if (view_.IsOpen())
            ok = FlushViewOfFile(view_.Get(), 0) != FALSE;
        ok = view_.Close() && ok;
        return mapping_.Close() && ok;
    }

private:
    KernelHandle mapping_; // declared first: the view goes before it
    MappedView view_;
};

std::optional<SplitFailure> Failure(const std::string& path, DWORD error) {
    return SplitFailure{SplitOperation::EmitRestorer, path, error};
}

} // namespace

void PutFieldString(const std::string& text, char* field) {
    restorer_image::PutFieldText(reinterpret_cast<unsigned char*>(field), text.data(),
                                 static_cast<unsigned>(text.size()));
}

namespace {

// What goes into the image for one file name: the name as the system spells it (UTF-16), and the ANSI forms of
// the name and the title for a reader of the ANSI fields alone.
struct RestorerTexts {
    std::wstring name;
    std::string ansiName;
    std::string ansiTitle;
};

// The longest ANSI name whose title ("Restaurador de " and the name) still fits its field.
constexpr size_t kAnsiNameRoom = restorer_image::kFieldTextSize - 15;

// Every character but ASCII as '?', which no file name holds.
std::string QuestionMarkForm(const std::wstring& name) {
    std::string form;
    for (wchar_t unit : name)
        form += unit < 0x80 ? static_cast<char>(unit) : '?';
    return form;
}

// The name in the system's ANSI code page: its exact form when it has one (and it fits). Otherwise every character
// without one becomes '?', which no file name holds, and no best-fit mapping turns a letter into a look-alike, so a
// reader of the ANSI field alone finds no file rather than another one.
std::string AnsiForm(const std::wstring& name) {
    if (name.empty())
        return std::string();
    const UINT codePage = GetACP();
    // UTF-8 as the ANSI code page takes neither a default character nor the best-fit flag, and loses nothing.
    const bool utf8 = codePage == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const char* defaultChar = utf8 ? nullptr : "?";
    const int wideLength = static_cast<int>(name.size());
    const int length = WideCharToMultiByte(codePage, flags, name.data(), wideLength, nullptr, 0, defaultChar, nullptr);
    if (length <= 0)
        return QuestionMarkForm(name);
    std::string ansi(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(codePage, flags, name.data(), wideLength, ansi.data(), length, defaultChar, nullptr);
    // A double-byte code page can make 255 characters longer than the field: such a reader gets no file either.
    return ansi.size() <= kAnsiNameRoom ? ansi : QuestionMarkForm(name);
}

RestorerTexts TextsFor(const std::wstring& fileName) {
    RestorerTexts texts;
    texts.name = fileName;
    texts.ansiName = AnsiForm(texts.name);
    texts.ansiTitle = std::string(MessageText(Message::RestorerPrefix)) + texts.ansiName;
    return texts;
}

// Saves the template to path and patches it there; the failure that stops it, if any. The file may be left
// incomplete: the caller removes it.
std::optional<SplitFailure> SaveAndPatch(const std::string& path, const void* image, DWORD size,
                                         const std::string& fileName, int partCount, const FileCheck& check,
                                         bool& created) {
    {
        FileHandle saved(CreateFileW(winui::SystemPath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                     CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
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

std::wstring SystemFileName(const std::string& fileName) {
    // The splitter's strings are UTF-8.
    return winui::Widen(fileName);
}

bool FitsPatchBlock(const std::wstring& fileName) {
    return !fileName.empty() && fileName.size() <= restorer_image::kNameUnits;
}

bool FitsPatchBlock(const std::string& fileName) {
    return FitsPatchBlock(SystemFileName(fileName));
}

void PatchRestorerImage(char* image, const std::wstring& fileName, int partCount, const FileCheck& check) {
    using namespace restorer_image;
    unsigned char* bytes = reinterpret_cast<unsigned char*>(image);
    const RestorerTexts texts = TextsFor(fileName);
    PutPartCount(bytes + kPartCountOffset, static_cast<int32_t>(partCount));
    PutFieldString(texts.ansiName, image + kNameFieldOffset);
    PutFieldString(texts.ansiTitle, image + kTitleFieldOffset);
    PutCheckBlock(bytes + kCheckBlockOffset, static_cast<uint64_t>(check.size), check.crc);
    PutNameBlock(bytes + kNameBlockOffset, texts.name.data(), static_cast<unsigned>(texts.name.size()));
}

void PatchRestorerImage(char* image, const std::string& fileName, int partCount, const FileCheck& check) {
    PatchRestorerImage(image, SystemFileName(fileName), partCount, check);
}

std::string RestorerFileName(const std::string& fileName) {
    return MessageText(Message::RestorerPrefix) + fileName + MessageText(Message::RestorerExtension);
}

std::optional<SplitFailure> EmitRestorer(const std::string& folder, const std::string& fileName, int partCount,
                                         const FileCheck& check) {
    const std::string path = folder + RestorerFileName(fileName);
    // A text that would run past its field into the next one is refused before anything is written.
    if (!FitsPatchBlock(fileName))
        return Failure(path, ERROR_FILENAME_EXCED_RANGE);

    HRSRC found = FindResourceW(nullptr, L"RECUPERADOR_BASE", L"FILE");
    HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    const void* image = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = found ? SizeofResource(nullptr, found) : 0;
    if (!image || size < restorer_image::kImageMinimumSize)
        return Failure(path, found ? ERROR_INVALID_DATA : ERROR_RESOURCE_NAME_NOT_FOUND);

    bool created = false;
    std::optional<SplitFailure> failure = SaveAndPatch(path, image, size, fileName, partCount, check, created);
    // A restorer cut short or left unpatched would run and rebuild nothing right: no such file stays.
    if (failure && created)
        DeleteFileW(winui::SystemPath(path).c_str());
    return failure;
}
