/*
 * Ties a new part file to its removal: CREATE_NEW sets created_ only for a file this object made,
 * and settled_ keeps the destructor's Discard from touching a completed or already removed part.
 */
#include "splitter/Thread/PartFile.h"

#include "winui/Utf8.h"

PartFile::PartFile(std::string path)
    : path_(std::move(path)),
      file_(CreateFileW(winui::SystemPath(path_).c_str(), GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr)),
      created_(file_.IsOpen()) {}

bool PartFile::Complete() {
    if (!file_.Close())
        return false;
    settled_ = true;
    return true;
}

bool PartFile::Discard() {
    if (!created_ || settled_)
        return true;
    settled_ = true; // removed or not, it is not ours to remove twice
    file_.Close();
    return DeleteFileW(winui::SystemPath(path_).c_str()) != FALSE;
}
