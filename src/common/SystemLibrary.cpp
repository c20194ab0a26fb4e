#include "common/SystemLibrary.h"

HMODULE LoadSystemLibrary(const wchar_t* fileName) {
    wchar_t path[MAX_PATH + 32];
    UINT length = GetSystemDirectoryW(path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    path[length++] = L'\\';
    for (const wchar_t* at = fileName; *at; ++at) {
        if (length >= MAX_PATH + 31)
            return nullptr;
        path[length++] = *at;
    }
    path[length] = L'\0';
    // The altered search: what the library itself imports is looked for in its folder, not the program's.
    return LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
