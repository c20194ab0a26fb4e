#include "restorer/names.h"
#include "restorer/patch_image.h"
#include "restorer/text.h"

#include <windows.h>

using namespace restorer_image;

namespace {

constexpr unsigned kTextCapacity = kFieldSize + 16;
const wchar_t kTitlePrefix[] = L"Restaurador de ";

// Kept out of the stack frames, which have no room for large arrays here.
WideName gWideName;
wchar_t gName[kTextCapacity];
wchar_t gTitle[kTextCapacity];
wchar_t gModule[kPathCapacity];
wchar_t gFolder[kPathCapacity];
bool gReadable;

// An ANSI field's text under the system's code page; a field that does not convert gives an empty text.
void FromAnsi(const char* field, wchar_t* out, unsigned capacity) {
    unsigned length = 0;
    while (length < kFieldSize && field[length] != 0)
        ++length;
    const int made =
        MultiByteToWideChar(CP_ACP, 0, field, static_cast<int>(length), out, static_cast<int>(capacity - 1));
    out[made > 0 ? made : 0] = 0;
}

bool StartsWith(const wchar_t* text, const wchar_t* prefix) {
    while (*prefix)
        if (*text++ != *prefix++)
            return false;
    return true;
}

// A name that holds a folder separator or a drive's or stream's colon would put the file outside the restorer's
// folder or into another file's stream: only a damaged or tampered image carries one.
bool IsPlainName(const wchar_t* name) {
    for (; *name; ++name)
        if (*name == L'\\' || *name == L'/' || *name == L':')
            return false;
    return true;
}

// The folder of the restorer's own file, in the "\\?\" form.
void FindFolder() {
    gFolder[0] = 0;
    const DWORD length = GetModuleFileNameW(nullptr, gModule, kPathCapacity);
    if (length == 0 || length >= kPathCapacity)
        return;
    unsigned cut = 0;
    for (unsigned i = 0; i < length; ++i)
        if (gModule[i] == L'\\' || gModule[i] == L'/')
            cut = i + 1;
    if (cut == 0)
        return;
    gModule[cut] = 0;
    TextBuilder folder(gFolder, kPathCapacity);
    if (StartsWith(gModule, L"\\\\?\\") || StartsWith(gModule, L"\\\\.\\"))
        folder.Add(gModule);
    else if (StartsWith(gModule, L"\\\\"))
        folder.Add(L"\\\\?\\UNC\\").Add(gModule + 2);
    else
        folder.Add(L"\\\\?\\").Add(gModule);
    // The "\\?\" form takes no forward slashes.
    for (wchar_t* at = gFolder; *at; ++at)
        if (*at == L'/')
            *at = L'\\';
    if (!folder.Fits())
        gFolder[0] = 0;
}

} // namespace

void LoadNames() {
    PatchedWideName(gWideName);
    gReadable = gWideName.state != BlockState::Unreadable;
    if (gWideName.state == BlockState::Present) {
        TextBuilder name(gName, kTextCapacity);
        name.Add(gWideName.text);
        TextBuilder title(gTitle, kTextCapacity);
        title.Add(kTitlePrefix).Add(gWideName.text);
    } else {
        FromAnsi(PatchedNameField(), gName, kTextCapacity);
        FromAnsi(PatchedTitleField(), gTitle, kTextCapacity);
    }
    // Refused as a block that cannot be read: the window keeps the title field's text, and no name is used.
    if (!IsPlainName(gName)) {
        gReadable = false;
        gName[0] = 0;
        if (gWideName.state == BlockState::Present)
            FromAnsi(PatchedTitleField(), gTitle, kTextCapacity);
    }
    FindFolder();
}

const wchar_t* FileName() {
    return gName;
}

const wchar_t* WindowTitle() {
    return gTitle;
}

const wchar_t* Folder() {
    return gFolder;
}

bool NameReadable() {
    return gReadable;
}
