// Bench driver: splits one file with the real worker (scripted destination, no restorer) and prints the time
// the run took and the process's peak working set. Run by bench/split.sh; not a test.
#include "scripted_split.h"
#include "winui/Text.h"

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: split_bench <source> <destination folder> <part size in bytes>\n");
        return 2;
    }
    SplitWorkerOptions options;
    options.emitRestorer = [](const std::string&, const std::string&, int, const FileCheck&) {
        return std::optional<SplitFailure>();
    };
    LARGE_INTEGER frequency, start, stop;
    QueryPerformanceFrequency(&frequency);
    const SplitReport report = scripted_split::Run(
        argv[1], argv[2], winui::FormatGeneral(std::atof(argv[3])), std::move(options),
        [&] { QueryPerformanceCounter(&start); }, [&] { QueryPerformanceCounter(&stop); });
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    double seconds = static_cast<double>(stop.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
    int parts = report.entries.empty() ? 0 : report.entries[0].partCount;
    std::printf("run_seconds=%.3f parts=%d peak_working_set_kib=%llu completed=%d\n", seconds, parts,
                static_cast<unsigned long long>(counters.PeakWorkingSetSize / 1024),
                report.end == SplitEnd::Completed ? 1 : 0);
    return report.end == SplitEnd::Completed ? 0 : 1;
}
