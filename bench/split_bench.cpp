// Bench driver: splits one file with the real worker (scripted destination, no restorer) and prints the time
// the run took and the process's peak working set. Run by bench/split.sh; not a test.
#include "splitter/Thread/ThreadFragmo.h"
#include "winui/ListView.h"
#include "winui/ProgressBar.h"
#include "winui/Text.h"
#include "winui/UiDispatcher.h"

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>

namespace {

class FixedFolder : public SplitPrompts {
public:
    explicit FixedFolder(std::string folder) : folder_(std::move(folder)) {}
    std::optional<std::string> ChooseFolder(const std::string&) override { return folder_; }
    int AskNoFolder() override { return IDCANCEL; }

private:
    std::string folder_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: split_bench <source> <destination folder> <part size in bytes>\n");
        return 2;
    }
    winui::UiDispatcher ui;
    HWND host = CreateWindowExW(0, L"STATIC", L"bench", WS_POPUP, 0, 0, 400, 200, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    winui::ListView list;
    winui::ProgressBar bar;
    list.Create(host, 0, 0, 400, 150);
    list.AddColumn("Archivo a Partir", 250, winui::ListView::Align::Left);
    list.AddColumn("Tamaño de las partes", 130, winui::ListView::Align::Center);
    bar.Create(host, 0, 160, 330, 16);
    int row = list.AddRow(argv[1]);
    list.SetSubItem(row, 0, winui::FormatGeneral(std::atof(argv[3])));

    FixedFolder prompts(argv[2]);
    SplitWorkerOptions options;
    options.prompts = &prompts;
    options.ui = &ui;
    options.emitRestorer = [](const std::string&, const std::string&, int, const FileCheck&) {
        return std::optional<SplitFailure>();
    };

    bool ended = false;
    SplitReport report;
    LARGE_INTEGER frequency, start, stop;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    StartSplitWorker(
        list, bar,
        [&](TThreadFragmo& sender) {
            QueryPerformanceCounter(&stop);
            report = sender.Report();
            ended = true;
        },
        std::move(options));
    MSG msg;
    while (!ended && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    double seconds = static_cast<double>(stop.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
    int parts = report.entries.empty() ? 0 : report.entries[0].partCount;
    std::printf("run_seconds=%.3f parts=%d peak_working_set_kib=%llu completed=%d\n", seconds, parts,
                static_cast<unsigned long long>(counters.PeakWorkingSetSize / 1024),
                report.end == SplitEnd::Completed ? 1 : 0);
    DestroyWindow(host);
    return report.end == SplitEnd::Completed ? 0 : 1;
}
