// The floor of a join under wine: a bare loop that opens each part, reads it through one 1 MiB buffer and writes it
// to the new file, with nothing else (no temporary name, no check, no thread, no progress).
// usage: join_floor <file name> <part count>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: join_floor <file name> <part count>\n");
        return 2;
    }
    const std::string name = argv[1];
    const int count = std::atoi(argv[2]);
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    constexpr DWORD kBuffer = 1u << 20;
    void* buffer = VirtualAlloc(nullptr, kBuffer, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    HANDLE out = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE || buffer == nullptr)
        return 1;
    for (int i = 0; i < count; ++i) {
        HANDLE part = CreateFileA((name + "." + std::to_string(i)).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (part == INVALID_HANDLE_VALUE)
            return 1;
        DWORD got = 0, put = 0;
        while (ReadFile(part, buffer, kBuffer, &got, nullptr) && got != 0)
            if (!WriteFile(out, buffer, got, &put, nullptr) || put != got)
                return 1;
        CloseHandle(part);
    }
    CloseHandle(out);
    QueryPerformanceCounter(&end);
    std::printf("floor_seconds=%.4f\n",
                static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart));
    return 0;
}
