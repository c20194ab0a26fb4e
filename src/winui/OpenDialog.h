// The common file-open dialog: a filter, the folder it starts in, and the file last chosen, which it proposes
// again the next time.
#pragma once

#include <windows.h>

#include <string>

namespace winui {

class OpenDialog {
public:
    // Filter as pairs "description|pattern|description|pattern".
    std::string Filter;
    std::string InitialDir;
    std::string FileName;
    std::string Title;

    // Shows the dialog modally for owner; true with FileName set when a file was chosen, false when cancelled.
    // The read-only box is hidden, the dialog can be resized and the chosen file need not exist.
    bool Execute(HWND owner);
};

} // namespace winui
