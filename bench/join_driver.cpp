// Runs the restorer's engine on the parts in the current folder and reports its time and peak memory.
// usage: join_driver <file name> <part count>
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>

#include "../src/restorer/join.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: join_driver <file name> <part count>\n");
        return 2;
    }
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    // The buffer comes from VirtualAlloc as in the restorer, and its allocation is timed with the join.
    void* buffer = VirtualAlloc(nullptr, kJoinBufferSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    JoinOutcome outcome = JoinParts(argv[1], std::atoi(argv[2]), buffer, kJoinBufferSize);
    VirtualFree(buffer, 0, MEM_RELEASE);
    QueryPerformanceCounter(&end);
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    std::printf("engine_seconds=%.4f peak_working_set_kib=%llu fault=%d part=%u\n",
                static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart),
                static_cast<unsigned long long>(memory.PeakWorkingSetSize / 1024), static_cast<int>(outcome.fault),
                outcome.part);
    return outcome.fault == JoinFault::None ? 0 : 1;
}
