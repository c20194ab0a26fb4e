/*
 * Starts the window program that sits beside this console program, passing on what followed this
 * program's name, and returns without waiting for it. When it cannot be started, the reason goes
 * to the error stream.
 */
#include "app/ConsoleWindow.h"

#include "app/ConsoleExit.h"
#include "app/ConsoleOutput.h"
#include "splitter/Partir/RunFailureText.h"
#include "winui/Utf8.h"

#include <windows.h>

#include <string>

namespace {

// The program's own file with its extension replaced by ".exe".
std::wstring WindowProgramPath() {
    std::wstring path(32768, L'\0');
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    // The last dot counts as the extension only when no backslash follows it: "C:\Apps\tool.com"
    // becomes "C:\Apps\tool.exe", and a name with no dot just gets ".exe".
    size_t dot = path.find_last_of(L".\\");
    if (dot != std::wstring::npos && path[dot] == L'.')
        path.resize(dot);
    return path + L".exe";
}

// What follows the program's own name on the command line, exactly as it was given.
std::wstring ArgumentsText() {
    const wchar_t* line = GetCommandLineW();
    bool quoted = false;
    // Skips the first token, where spaces inside quotes belong to the name. The rest starts at the
    // separating blank, so the line "\"C:\a b\tool\" x" yields " x".
    for (; *line; ++line) {
        if (*line == L'"')
            quoted = !quoted;
        else if (!quoted && (*line == L' ' || *line == L'\t'))
            break;
    }
    return line;
}

} // namespace

int StartWindowProgram() {
    const std::wstring program = WindowProgramPath();
    std::wstring commandLine = L"\"" + program + L"\"" + ArgumentsText();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info)) {
        DWORD error = GetLastError();
        ConsoleOutput output;
        output.Lines(ConsoleOutput::Stream::Err, "No se pudo abrir la ventana de Fragmo XL, \"" +
                                                     winui::Narrow(program) + "\" (" + SystemErrorText(error) +
                                                     ").\nEscriba FragmoXL /? para ver cómo se usa sin ventana.");
        return kExitFileFailed;
    }
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return kExitDone;
}
