// Bench driver: the floor under the worker. A plain CreateFileW/ReadFile/WriteFile/CloseHandle loop that cuts a
// file into parts through a buffer of the worker's block size, with nothing else: what wine's per-file and
// per-call costs alone take. Run by bench/split.sh; not a test.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: split_floor <source> <destination folder> <part size> <block size>\n");
        return 2;
    }
    const long long partSize = std::atoll(argv[3]);
    const DWORD block = static_cast<DWORD>(std::atol(argv[4]));
    char* buffer = static_cast<char*>(VirtualAlloc(nullptr, block, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    // The paths are ASCII (the bench's folder on /dev/shm): widened once, as the calls take them.
    const std::string narrowBase = std::string(argv[2]) + "\\source.bin.";
    const std::wstring base(narrowBase.begin(), narrowBase.end());
    const std::string narrowSource = argv[1];
    const std::wstring sourcePath(narrowSource.begin(), narrowSource.end());
    LARGE_INTEGER frequency, start, stop;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    HANDLE source = CreateFileW(sourcePath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    LARGE_INTEGER size{};
    GetFileSizeEx(source, &size);
    int parts = 0;
    bool ok = source != INVALID_HANDLE_VALUE && buffer;
    for (long long done = 0; ok && done < size.QuadPart; ++parts) {
        HANDLE part =
            CreateFileW((base + std::to_wstring(parts)).c_str(), GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        long long left = partSize < size.QuadPart - done ? partSize : size.QuadPart - done;
        while (ok && left > 0) {
            DWORD chunk = left < block ? static_cast<DWORD>(left) : block, got = 0, put = 0;
            ok = ReadFile(source, buffer, chunk, &got, nullptr) && got == chunk &&
                 WriteFile(part, buffer, got, &put, nullptr) && put == got;
            left -= chunk;
            done += chunk;
        }
        ok = CloseHandle(part) && ok;
    }
    CloseHandle(source);
    QueryPerformanceCounter(&stop);
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    std::printf("run_seconds=%.3f parts=%d peak_working_set_kib=%llu completed=%d\n",
                static_cast<double>(stop.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart), parts,
                static_cast<unsigned long long>(counters.PeakWorkingSetSize / 1024), ok ? 1 : 0);
    return ok ? 0 : 1;
}
