// Files dropped on the main window or named on the command line: one is picked, several are added with the
// part size entered, and whatever could not be taken is named in one box at the end.
#include "splitter/Main/Main.h"

#include "common/FileHandle.h"
#include "splitter/Messages.h"
#include "splitter/Thread/JoinSet.h"

namespace {

// The full path, as the file-open dialog gives it; a relative name from a command line is made whole here.
std::string FullPath(const std::string& path) {
    std::wstring wide = winui::Widen(path);
    DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return path;
    std::wstring full(length, L'\0');
    full.resize(GetFullPathNameW(wide.c_str(), length, full.data(), nullptr));
    return winui::Narrow(full);
}

// A folder, or a shell object with no path, cannot be split.
bool IsNoFile(const std::string& path) {
    if (path.empty())
        return true;
    DWORD attributes = GetFileAttributesW(winui::SystemPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Adds a line to a box's list: the name, and why when there is a reason.
void AddLine(std::string& list, const std::string& path, const char* why = nullptr) {
    if (!list.empty())
        list += '\n';
    list += path;
    if (why)
        list += std::string(": ") + why;
}

// The files are members of one set of two or more parts (its parts, its checksum file): they go to the "Unir" page.
std::optional<JoinSet> OneSetOf(const std::vector<std::string>& paths) {
    std::optional<JoinSet> set;
    for (const std::string& path : paths) {
        if (IsNoFile(path))
            return std::nullopt;
        std::optional<JoinSet> found = FindJoinSet(path);
        if (!found || found->PresentCount() < 2)
            return std::nullopt;
        if (set && (found->folder != set->folder || found->fileName != set->fileName))
            return std::nullopt;
        set = std::move(found);
    }
    return set;
}

} // namespace

void TMainForm::FormDropFiles(const std::vector<std::string>& Files) {
    if (Files.empty())
        return;
    std::vector<std::string> paths;
    for (const std::string& file : Files)
        paths.push_back(file.empty() ? file : FullPath(file));
    // A part of a set, or its checksum file, is taken on the "Unir" page; any other file on "Programa", whichever
    // page was shown.
    if (OneSetOf(paths)) {
        Paginas.SetActiveTab(kUnirPage);
        TakeJoinFile(paths[0]);
        return;
    }
    Paginas.SetActiveTab(kProgramaPage);

    if (paths.size() == 1) {
        if (IsNoFile(paths[0]))
            ShowMessageText(MessageWith(Message::NotAFile, paths[0]), MB_OK | MB_ICONEXCLAMATION);
        else
            PickFile(paths[0]);
        return;
    }

    double partSize = 0;
    if (ReadPartSize(partSize, false)) {
        AddDroppedFiles(paths, partSize);
        return;
    }
    // No usable part size yet: the first file is taken as if picked, the others wait for the user.
    bool picked = false;
    std::string others;
    for (const std::string& path : paths) {
        if (IsNoFile(path)) {
            AddLine(others, path, MessageText(Message::WhyNotAFile));
        } else if (!picked) {
            picked = true;
            PickFile(path);
        } else {
            AddLine(others, path);
        }
    }
    ShowMessageText(MessageWith(picked ? Message::PartSizeFirst : Message::FilesNotTaken, others),
                    MB_OK | MB_ICONEXCLAMATION);
}

void TMainForm::AddDroppedFiles(const std::vector<std::string>& files, double partSize) {
    std::string refused;
    for (const std::string& path : files) {
        if (IsNoFile(path)) {
            AddLine(refused, path, MessageText(Message::WhyNotAFile));
            continue;
        }
        int64_t size = 0;
        FileHandle file = OpenToPick(path, size);
        if (!file.IsOpen()) {
            AddLine(refused, path, MessageText(Message::WhyCannotAccess));
            continue;
        }
        if (NeedsTooManyParts(size, partSize)) {
            AddLine(refused, path, MessageText(Message::WhyTooManyParts));
            continue;
        }
        AskReadOnly(path, true);
        file.Close();
        AddEntry(path, size, partSize);
    }
    if (!refused.empty())
        ShowMessageText(MessageWith(Message::FilesNotTaken, refused), MB_OK | MB_ICONEXCLAMATION);
}

void TMainForm::TakeFilesWhenShown(std::vector<std::string> files) {
    FStartFiles = std::move(files);
    if (!FStartFiles.empty() && IsWindowVisible(hwnd_))
        PostMessageW(hwnd_, kTakeStartFiles, 0, 0);
}

// Posted once the window is shown: the files of the command line, taken from the window's own loop.
void TMainForm::TakeStartFiles() {
    std::vector<std::string> files = std::move(FStartFiles);
    FStartFiles.clear();
    FormDropFiles(files);
}
