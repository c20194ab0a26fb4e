// Runs the "Unir" page's join on the set in the current folder, as the page does: the set found from its first
// part, then joined beside it, on this thread. Reports its time, the check it used and how it ended.
// usage: join_page <first part's name>
#include "splitter/Thread/JoinFiles.h"
#include "splitter/Thread/JoinSet.h"
#include "winui/Utf8.h"

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: join_page <first part's name>\n");
        return 2;
    }
    wchar_t current[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, current);
    const std::string folder = winui::Narrow(current) + "\\";
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    const std::optional<JoinSet> set = FindJoinSet(folder + winui::Narrow(argv[1]));
    if (!set) {
        std::fprintf(stderr, "no set\n");
        return 1;
    }
    JoinControl control;
    const JoinResult result = JoinFiles(*set, folder, control, {});
    QueryPerformanceCounter(&end);
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    std::printf("page_seconds=%.4f peak_working_set_kib=%llu check=%d end=%d\n",
                static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart),
                static_cast<unsigned long long>(memory.PeakWorkingSetSize / 1024), static_cast<int>(result.check),
                static_cast<int>(result.end));
    return result.end == JoinEnd::Verified || result.end == JoinEnd::Unproven ? 0 : 1;
}
