/* A library planted beside a program under a system library's name. Loaded, it records its own path in
 * "planted.txt" beside itself and refuses to stay, so the program goes on with the system's own. */
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
    (void)reserved;
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    wchar_t path[MAX_PATH + 16];
    DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
    wchar_t name[MAX_PATH + 2];
    lstrcpynW(name, path, MAX_PATH);
    while (length > 0 && path[length - 1] != L'\\' && path[length - 1] != L'/')
        --length;
    lstrcpyW(path + length, L"planted.txt");
    HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS, 0, NULL);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written;
        lstrcatW(name, L"\r\n");
        WriteFile(file, name, (DWORD)(lstrlenW(name) * sizeof(wchar_t)), &written, NULL);
        CloseHandle(file);
    }
    return FALSE;
}
