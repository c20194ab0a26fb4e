// Start-up of FragmoXL.com, the console program for scripts: /partir and /unir with no window and no box, and
// an exit code a script can trust. Without switches it starts the window, as the program's name typed in a
// console did before it had a console program beside it.
#include "app/ConsoleCommand.h"
#include "app/ConsoleExit.h"
#include "app/ConsoleJoin.h"
#include "app/ConsoleOutput.h"
#include "app/ConsoleSplit.h"
#include "app/ConsoleStop.h"
#include "app/ConsoleWindow.h"
#include "winui/Application.h"

#include <windows.h>

namespace {

int Run() {
    ConsoleCommand command = ParseConsoleCommand(winui::CommandLineArguments());
    if (command.mode == ConsoleMode::Window)
        return StartWindowProgram();

    // No box of the system either: a drive with no disk in it is an error like any other.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    ConsoleOutput output;
    switch (command.mode) {
        case ConsoleMode::Usage:
            output.Lines(ConsoleOutput::Stream::Out, UsageText());
            return kExitDone;
        case ConsoleMode::Wrong:
            output.Lines(ConsoleOutput::Stream::Err, command.error + "\nEscriba FragmoXL /? para ver cómo se usa.");
            return kExitWrongLine;
        case ConsoleMode::Split:
        case ConsoleMode::Join: {
            ConsoleStop stop;
            int code = command.mode == ConsoleMode::Split ? RunConsoleSplit(command, output, stop)
                                                          : RunConsoleJoin(command, output, stop);
            stop.WorkEnded();
            return code;
        }
        case ConsoleMode::Window:
            break;
    }
    return StartWindowProgram();
}

} // namespace

int wmain() {
    // Nothing may leave the program's entry: what escapes ends it as a failure.
    try {
        return Run();
    } catch (...) {
        return kExitFileFailed;
    }
}
