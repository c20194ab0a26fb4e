// The names of files that Explorer shows and the program must take exactly: letters of the ANSI code page,
// Cyrillic, CJK, characters beyond 16 bits, a combining accent beside the same name precomposed, a name whose
// ANSI best-fit form names another file beside it, and a path longer than the classic limit. Each row has a
// different file beside it (its twin) wherever the system could be tempted to take one for the other.
#pragma once

#include "ui_test_support.h"
#include "winui/Utf8.h"

#include <windows.h>

#include <string>
#include <vector>

namespace unicode_test {

struct NameCase {
    const char* what;
    std::string name;
    std::string twin; // another file in the same folder, never to be taken for it; empty when none
    bool deep;        // the file lives in a folder whose path passes the classic 260-character limit
};

inline const std::vector<NameCase>& NameCases() {
    static const std::vector<NameCase> cases = {
        {"letters of the ANSI code page", "año ñandú.txt", "", false},
        {"Cyrillic", "видео.mp4", "", false},
        {"CJK", "日本語.bin", "", false},
        {"an emoji, a surrogate pair", "foto 😀.jpg", "", false},
        {"a combining accent beside the precomposed name", "cafe\u0301.txt", "caf\u00e9.txt", false},
        {"the precomposed name beside the combining accent", "caf\u00e9.txt", "cafe\u0301.txt", false},
        {"the best-fit decoy: o with double acute beside plain o", "cafő.bin", "cafo.bin", false},
        {"a path over 260 characters", "archivo en una ruta larga.bin", "", true},
    };
    return cases;
}

// True when the name has an exact form in the ANSI code page of the process (a restorer without the wide name
// block can find its parts by that form alone).
inline bool HasExactAnsiForm(const std::string& name) {
    std::wstring wide = winui::Widen(name);
    BOOL lossy = FALSE;
    int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), static_cast<int>(wide.size()), nullptr,
                                     0, nullptr, &lossy);
    return length > 0 && !lossy;
}

// A folder inside base whose path is longer than 260 characters, made level by level.
inline std::string DeepFolder(const std::string& base) {
    std::string path = base;
    for (int level = 1; path.size() <= 300; ++level) {
        path += "\\carpeta de nivel " + std::to_string(level) + " con un nombre bastante largo";
        CreateDirectoryW(winui::SystemPath(path).c_str(), nullptr);
    }
    return path;
}

// The folder for a case's files inside base: base itself, or a deep folder in it.
inline std::string FolderFor(const NameCase& c, const std::string& base) {
    return c.deep ? DeepFolder(base) : base;
}

} // namespace unicode_test
