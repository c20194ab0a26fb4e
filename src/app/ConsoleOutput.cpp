/*
 * Writes lines and a progress figure under one lock, so each call's text reaches its stream whole.
 * Progress leaves its figure on the error stream with no line end, and Lines and EndProgress erase
 * that figure first. Whether each stream is a console is settled once, at construction.
 */
#include "app/ConsoleOutput.h"

#include "winui/Utf8.h"

#include <string>

namespace {

class Exclusive {
public:
    explicit Exclusive(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
    ~Exclusive() { ReleaseSRWLockExclusive(&lock_); }
    Exclusive(const Exclusive&) = delete;
    Exclusive& operator=(const Exclusive&) = delete;

private:
    SRWLOCK& lock_;
};

// The text with every line ended by CR LF: a lone LF becomes CR LF, a missing last one is added.
std::string WithLineEnds(const std::string& text) {
    std::string lines;
    lines.reserve(text.size() + 8);
    // Only a LF not already after a CR gets one: "a\nb" becomes "a\r\nb\r\n", "a\r\n" stays as it
    // is, and empty text becomes the blank line "\r\n".
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            lines += '\r';
        lines += text[i];
    }
    if (lines.empty() || lines.back() != '\n')
        lines += "\r\n";
    return lines;
}

} // namespace

ConsoleOutput::ConsoleOutput() : out_(TargetOf(STD_OUTPUT_HANDLE)), err_(TargetOf(STD_ERROR_HANDLE)) {}

ConsoleOutput::Target ConsoleOutput::TargetOf(DWORD which) {
    Target target;
    target.handle = GetStdHandle(which);
    // An invalid handle counts as none, so Write skips that stream.
    if (target.handle == INVALID_HANDLE_VALUE)
        target.handle = nullptr;
    DWORD mode = 0;
    // Only a handle that answers GetConsoleMode is a console; a pipe or a file fails it and gets
    // the bytes.
    target.console = target.handle && GetConsoleMode(target.handle, &mode);
    return target;
}

void ConsoleOutput::Write(const Target& target, const std::string& text) {
    if (!target.handle || text.empty())
        return;
    if (target.console) {
        std::wstring wide = winui::Widen(text);
        const wchar_t* at = wide.c_str();
        size_t left = wide.size();
        while (left > 0) {
            DWORD chunk = static_cast<DWORD>(left < 16384 ? left : 16384);
            DWORD written = 0;
            // A failed write or one that wrote nothing drops the rest of the text, so the loop
            // cannot spin.
            if (!WriteConsoleW(target.handle, at, chunk, &written, nullptr) || written == 0)
                return;
            at += written;
            left -= written;
        }
        return;
    }
    // A pipe whose reader has gone, or a full disk, ends the writing of this text; the work goes on.
    const char* at = text.data();
    size_t left = text.size();
    while (left > 0) {
        DWORD chunk = static_cast<DWORD>(left < 65536 ? left : 65536);
        DWORD written = 0;
        if (!WriteFile(target.handle, at, chunk, &written, nullptr) || written == 0)
            return;
        at += written;
        left -= written;
    }
}

void ConsoleOutput::ClearProgressLocked() {
    if (!progressShown_)
        return;
    progressShown_ = false;
    // Eight spaces cover the widest figure, "100 %", and the last CR puts the next text at the
    // start of the line.
    Write(err_, "\r        \r");
}

void ConsoleOutput::Lines(Stream stream, const std::string& text) {
    Exclusive hold(lock_);
    ClearProgressLocked();
    Write(stream == Stream::Out ? out_ : err_, WithLineEnds(text));
}

void ConsoleOutput::Progress(int percent) {
    Exclusive hold(lock_);
    if (!err_.console)
        return;
    // The figure right-aligned in three columns, so that each line overwrites the one before.
    const std::string digits = std::to_string(percent);
    // A percent of 7 gives "\r  7 %" and 100 gives "\r100 %".
    std::string line = "\r";
    for (size_t width = digits.size(); width < 3; ++width)
        line += ' ';
    line += digits;
    line += " %";
    Write(err_, line);
    progressShown_ = true;
}

void ConsoleOutput::EndProgress() {
    Exclusive hold(lock_);
    ClearProgressLocked();
}
