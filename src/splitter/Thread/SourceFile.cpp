/*
 * Opens the file to be split into the caller's FileHandle; the return tells whether that handle is
 * now open.
 */
#include "splitter/Thread/SourceFile.h"

#include "winui/Utf8.h"

bool OpenSourceFile(const std::string& path, FileHandle& file) {
    file = FileHandle(CreateFileW(winui::SystemPath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                  nullptr));
    return file.IsOpen();
}
