// Runs the restorer's engine on the parts in the current folder and reports its time and peak memory.
// usage: join_driver <file name> <part count> [<size> <crc-32 in hex>]
// With a size and a CRC-32 the engine checks the joined file against them, as a restorer with check data does.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>

#include "restorer/join.h"

#include <string>

namespace {

void NoProgress(void*, uint64_t, uint64_t) {}

bool NeverStop(void*) {
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: join_driver <file name> <part count> [<size> <crc-32 in hex>]\n");
        return 2;
    }
    restorer_image::CheckData check = {restorer_image::BlockState::Absent, 0, 0};
    if (argc == 5) {
        check.state = restorer_image::BlockState::Present;
        check.size = std::strtoull(argv[3], nullptr, 10);
        check.crc = static_cast<uint32_t>(std::strtoul(argv[4], nullptr, 16));
    }
    const JoinObserver observer = {nullptr, NoProgress, NeverStop};
    // The current folder in the "\\?\" form, as the restorer finds its own.
    wchar_t current[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, current);
    std::wstring folder = std::wstring(L"\\\\?\\") + current;
    if (folder.back() != L'\\')
        folder += L'\\';
    wchar_t name[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, argv[1], -1, name, MAX_PATH);
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    // The buffer comes from VirtualAlloc as in the restorer, and its allocation is timed with the join.
    void* buffer = VirtualAlloc(nullptr, kJoinBufferSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    JoinOutcome outcome = JoinParts(folder.c_str(), name, std::atoi(argv[2]), check, observer, buffer, kJoinBufferSize);
    VirtualFree(buffer, 0, MEM_RELEASE);
    QueryPerformanceCounter(&end);
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    std::printf("engine_seconds=%.4f peak_working_set_kib=%llu fault=%d part=%u verified=%d\n",
                static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart),
                static_cast<unsigned long long>(memory.PeakWorkingSetSize / 1024), static_cast<int>(outcome.fault),
                outcome.part, outcome.verified ? 1 : 0);
    return outcome.fault == JoinFault::None ? 0 : 1;
}
