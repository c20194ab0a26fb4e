// One split by the real worker with its destination given, for the programs that drive the worker without the
// program's windows (the split bench, the joiners' tool): the entry's row and the bar on a hidden host window,
// the folder prompt answered with the destination, and the thread's messages handled until the worker ends.
#pragma once

#include "splitter/Thread/ThreadFragmo.h"
#include "winui/ListView.h"
#include "winui/ProgressBar.h"
#include "winui/UiDispatcher.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace scripted_split {

// Every folder prompt answered with one folder; the question for a missing folder, with Cancel.
class FixedFolder : public SplitPrompts {
public:
    explicit FixedFolder(std::string folder) : folder_(std::move(folder)) {}
    std::optional<std::string> ChooseFolder(const std::string&) override { return folder_; }
    int AskNoFolder() override { return IDCANCEL; }

private:
    std::string folder_;
};

// Splits source into parts of partSize (the text of the list's size column) in folder and returns the worker's
// report. started runs just before the worker starts, ended as it ends, so that a caller can time the run alone.
inline SplitReport Run(const std::string& source, const std::string& folder, const std::string& partSize,
                       SplitWorkerOptions options = {}, const std::function<void()>& started = {},
                       const std::function<void()>& ended = {}) {
    winui::UiDispatcher ui;
    HWND host = CreateWindowExW(0, L"STATIC", L"scripted split", WS_POPUP, 0, 0, 400, 200, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    winui::ListView list;
    winui::ProgressBar bar;
    list.Create(host, 0, 0, 400, 150);
    list.AddColumn("Archivo a Partir", 250, winui::ListView::Align::Left);
    list.AddColumn("Tamaño de las partes", 130, winui::ListView::Align::Center);
    bar.Create(host, 0, 160, 330, 16);
    const int row = list.AddRow(source);
    list.SetSubItem(row, 0, partSize);

    FixedFolder prompts(folder);
    options.prompts = &prompts;
    options.ui = &ui;
    bool over = false;
    SplitReport report;
    if (started)
        started();
    StartSplitWorker(
        list, bar,
        [&](TThreadFragmo& sender) {
            if (ended)
                ended();
            report = sender.Report();
            over = true;
        },
        std::move(options));
    MSG msg;
    while (!over && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    DestroyWindow(host);
    return report;
}

} // namespace scripted_split
