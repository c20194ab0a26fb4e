// What each step of the restorer's join costs under wine, measured one at a time against the bare loop: the
// temporary file with delete-on-close (and its flush and rename through the handle), the copy thread's start and
// end, the title updates, the buffer size, and the parts check. Run in the folder of the parts.
// usage: join_steps <file name> <part count>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

std::string gName;
int gCount;

// The bare copy into an open file, through a buffer of bufferSize bytes.
bool CopyInto(HANDLE out, DWORD bufferSize) {
    void* buffer = VirtualAlloc(nullptr, bufferSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    for (int i = 0; i < gCount; ++i) {
        HANDLE part = CreateFileA((gName + "." + std::to_string(i)).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (part == INVALID_HANDLE_VALUE)
            return false;
        DWORD got = 0, put = 0;
        while (ReadFile(part, buffer, bufferSize, &got, nullptr) && got != 0)
            WriteFile(out, buffer, got, &put, nullptr);
        CloseHandle(part);
    }
    VirtualFree(buffer, 0, MEM_RELEASE);
    return true;
}

double Bare(DWORD bufferSize) {
    DeleteFileA(gName.c_str());
    const double start = Now();
    HANDLE out = CreateFileA(gName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    CopyInto(out, bufferSize);
    CloseHandle(out);
    return Now() - start;
}

// As the restorer does it: a temporary name with delete-on-close, flushed and renamed through the handle.
double Pending() {
    DeleteFileA(gName.c_str());
    const double start = Now();
    HANDLE out = CreateFileA("fxl0001.tmp", GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_ARCHIVE, nullptr);
    FILE_DISPOSITION_INFO disposition{TRUE};
    SetFileInformationByHandle(out, FileDispositionInfo, &disposition, sizeof disposition);
    CopyInto(out, 1u << 20);
    FlushFileBuffers(out);
    wchar_t folder[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, folder);
    std::wstring target = std::wstring(L"\\??\\") + folder + L"\\";
    for (char c : gName)
        target += static_cast<wchar_t>(c);
    union {
        FILE_RENAME_INFO info;
        unsigned char bytes[4096];
    } rename{};
    rename.info.FileNameLength = static_cast<DWORD>(target.size() * 2);
    memcpy(rename.info.FileName, target.data(), target.size() * 2);
    SetFileInformationByHandle(out, FileRenameInfo, &rename.info, sizeof rename);
    disposition.DeleteFile = FALSE;
    SetFileInformationByHandle(out, FileDispositionInfo, &disposition, sizeof disposition);
    CloseHandle(out);
    return Now() - start;
}

double ThreadStart() {
    const double start = Now();
    for (int i = 0; i < 10; ++i) {
        HANDLE thread = CreateThread(
            nullptr, 0, [](void*) -> DWORD { return 0; }, nullptr, 0, nullptr);
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    return (Now() - start) / 10;
}

// 101 title changes of a visible window, as the progress makes them, with the messages they travel in.
double Titles() {
    HWND window = CreateWindowExW(0, L"Static", L"x", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 280, 155, nullptr,
                                  nullptr, nullptr, nullptr);
    const double start = Now();
    wchar_t title[64];
    for (int i = 0; i <= 100; ++i) {
        wsprintfW(title, L"%d%% - Restaurador de datos.bin", i);
        SetWindowTextW(window, title);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    const double took = Now() - start;
    DestroyWindow(window);
    return took;
}

double PartsCheck() {
    const double start = Now();
    for (int i = 0; i < gCount; ++i) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        GetFileAttributesExA((gName + "." + std::to_string(i)).c_str(), GetFileExInfoStandard, &data);
    }
    return Now() - start;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    gName = argv[1];
    gCount = std::atoi(argv[2]);
    std::printf("bare_1m=%.4f bare_256k=%.4f bare_4m=%.4f pending=%.4f thread=%.5f titles=%.4f parts_check=%.4f\n",
                Bare(1u << 20), Bare(1u << 18), Bare(1u << 22), Pending(), ThreadStart(), Titles(), PartsCheck());
    DeleteFileA(gName.c_str());
    return 0;
}
