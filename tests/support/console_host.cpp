// The console a stop key is pressed on, for the tests of a console program: started on a console of its own
// (CREATE_NEW_CONSOLE), it starts the program on that console with its own output and error streams, and when the
// named event is set it presses Ctrl+C there, as a user at that console does. It ends with the program's exit
// code (99 when the program could not start or would not end).
//
//     console_host.exe <event name> <the program's whole command line>
//
// Wine 8 generates a console's control events only as Ctrl+C to every process of the console (group 0), which
// is what a user's key press gives; the host ignores the key itself.
#include <windows.h>

namespace {

// The command line after its first count words, as it was given.
const wchar_t* After(const wchar_t* line, int count) {
    for (int word = 0; word < count; ++word) {
        bool quoted = false;
        while (*line == L' ' || *line == L'\t')
            ++line;
        for (; *line; ++line) {
            if (*line == L'"')
                quoted = !quoted;
            else if (!quoted && (*line == L' ' || *line == L'\t'))
                break;
        }
    }
    while (*line == L' ' || *line == L'\t')
        ++line;
    return line;
}

BOOL WINAPI IgnoreStopKeys(DWORD event) {
    return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
}

} // namespace

int wmain() {
    SetConsoleCtrlHandler(IgnoreStopKeys, TRUE);
    // The event's name holds no blank.
    static wchar_t name[256];
    const wchar_t* at = After(GetCommandLineW(), 1);
    int length = 0;
    while (at[length] && at[length] != L' ' && length < 255)
        ++length;
    lstrcpynW(name, at, length + 1);
    HANDLE stop = OpenEventW(SYNCHRONIZE, FALSE, name);
    if (!stop)
        return 99;
    const wchar_t* tail = After(GetCommandLineW(), 2);
    static wchar_t line[32768];
    lstrcpynW(line, tail, 32768);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, line, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info))
        return 99;
    HANDLE waits[2] = {info.hProcess, stop};
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1)
        GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    DWORD code = 99;
    if (WaitForSingleObject(info.hProcess, 60000) != WAIT_OBJECT_0)
        TerminateProcess(info.hProcess, 99);
    GetExitCodeProcess(info.hProcess, &code);
    return static_cast<int>(code);
}
