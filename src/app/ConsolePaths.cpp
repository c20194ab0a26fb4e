/*
 * Makes command-line paths absolute and checks the /destino folder before any work, so that a
 * missing folder is reported once and stops the command.
 */
#include "app/ConsolePaths.h"

#include "splitter/Thread/PartNaming.h"
#include "winui/Utf8.h"

#include <windows.h>

std::string FullPathOf(const std::string& path) {
    std::wstring wide = winui::Widen(path);
    // Asked twice: the first call returns the size needed, with the null included, and the second
    // returns the length written, without it.
    DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return path;
    std::wstring full(length, L'\0');
    length = GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
    // A result as large as the buffer means the path no longer fits, and the given path is used
    // instead.
    if (length == 0 || length >= full.size())
        return path;
    full.resize(length);
    return winui::Narrow(full);
}

bool DestinationOf(const ConsoleCommand& command, ConsoleOutput& output, const char* nothingDone,
                   std::optional<std::string>& destination) {
    // Cleared first, so a false return leaves destination empty.
    destination.reset();
    if (!command.destination)
        return true;
    // Asked without the trailing backslash, which would make a file's name read as a path that does not exist.
    const std::string full = FullPathOf(*command.destination);
    DWORD attributes = GetFileAttributesW(winui::SystemPath(full).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        output.Lines(ConsoleOutput::Stream::Err,
                     "La carpeta de destino \"" + *command.destination + "\"" +
                         (attributes == INVALID_FILE_ATTRIBUTES ? " no existe." : " no es una carpeta.") + "\n" +
                         nothingDone);
        return false;
    }
    destination = WithTrailingBackslash(full);
    return true;
}
