/*
 * Runs each prompt inside ui_.Synchronize and checks the stop request there, so a stop that
 * arrived while the call waited for the UI thread shows nothing.
 */
#include "splitter/Thread/SplitPrompts.h"

#include "splitter/Messages.h"
#include "winui/FolderBrowser.h"
#include "winui/UiDispatcher.h"

std::optional<std::string> UiSplitPrompts::ChooseFolder(const std::string& caption) {
    std::optional<std::string> folder;
    ui_.Synchronize([&] {
        if (!Stopped())
            folder = winui::BrowseForFolder(caption);
    });
    return folder;
}

int UiSplitPrompts::AskNoFolder() {
    int answer = 0;
    ui_.Synchronize([&] {
        answer = Stopped() ? IDCANCEL : ShowMessageNo(Message::NoFolderChosen, MB_YESNOCANCEL | MB_ICONQUESTION);
    });
    return answer;
}
