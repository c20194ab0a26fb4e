// What the console program writes: lines on its output and error streams, and a progress figure on the error
// stream when that stream is a console. Text is UTF-8 inside; a console is written in UTF-16 by WriteConsoleW,
// a pipe or a file gets the UTF-8 bytes. Safe to use from several threads: each line is written whole.
#pragma once

#include <windows.h>

#include <string>

class ConsoleOutput {
public:
    enum class Stream { Out, Err };

    ConsoleOutput();
    ConsoleOutput(const ConsoleOutput&) = delete;
    ConsoleOutput& operator=(const ConsoleOutput&) = delete;

    // Each line of text (a final line end is not needed), every line ended by CR LF. A progress figure shown is
    // cleared first.
    void Lines(Stream stream, const std::string& text);

    // Shows "37 %" at the start of the current line of the error stream, over the figure shown before; nothing
    // when the error stream is not a console.
    void Progress(int percent);
    // Clears the figure, if one is shown.
    void EndProgress();

private:
    struct Target {
        HANDLE handle = nullptr;
        bool console = false;
    };
    static Target TargetOf(DWORD which);
    static void Write(const Target& target, const std::string& text);
    void ClearProgressLocked();

    SRWLOCK lock_ = SRWLOCK_INIT;
    Target out_;
    Target err_;
    bool progressShown_ = false;
};
