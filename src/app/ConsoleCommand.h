// The console program's command line: what it asks for, read without touching any file.
#pragma once

#include <optional>
#include <string>
#include <vector>

enum class ConsoleMode {
    Window, // no switch at all: the window is started with the same arguments
    Usage,  // /? or /ayuda
    Split,  // /partir
    Join,   // /unir
    Wrong,  // the command line cannot be carried out; error says why
};

struct ConsoleCommand {
    ConsoleMode mode = ConsoleMode::Window;
    std::vector<std::string> files;         // Split: the files to split, in order; Join: the one named
    double partBytes = 0;                   // Split: the part size in bytes, as the window would read it
    std::optional<std::string> destination; // the folder named by /destino, as written
    std::string error;                      // Wrong: one sentence in Spanish
};

// The arguments after the program's own name, in UTF-8. A switch starts with "/" or "-", its word in any case,
// a value after the first ":". Any argument starting with "/" is a switch; one starting with "-" is a switch
// when its word is one of the program's, and a file otherwise ("-rf.bin").
ConsoleCommand ParseConsoleCommand(const std::vector<std::string>& arguments);

// The usage, in Spanish, with the exit codes; lines end in "\n".
std::string UsageText();
