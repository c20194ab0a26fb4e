// Runs a console program as a script does: CreateProcessW with its output and error streams on pipes, read
// whole; the exit code; Ctrl+C pressed on its console (console_host.exe, see there). The program is ended on
// every way out of a test, through a job that kills what it holds.
#pragma once

#include "winui/Utf8.h"

#include <windows.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace console_test {

// One argument quoted as the system's command-line reader takes it back: backslashes doubled before a quote.
inline std::wstring QuotedArgument(const std::wstring& argument) {
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

// A pipe whose other end the child writes; read to its end on a thread of its own, so that a child that writes
// much never waits on a full pipe.
class PipeReader {
public:
    PipeReader() {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        CreatePipe(&read_, &write_, &inherit, 0);
        SetHandleInformation(read_, HANDLE_FLAG_INHERIT, 0);
    }
    ~PipeReader() {
        CloseWrite();
        if (thread_.joinable())
            thread_.join();
        if (read_)
            CloseHandle(read_);
    }
    PipeReader(const PipeReader&) = delete;
    PipeReader& operator=(const PipeReader&) = delete;

    HANDLE WriteEnd() const { return write_; }
    // Once the child holds its copy: this end is closed, so the pipe ends when the child's does.
    void Start() {
        CloseWrite();
        thread_ = std::thread([this] {
            char buffer[4096];
            DWORD got = 0;
            while (ReadFile(read_, buffer, sizeof buffer, &got, nullptr) && got > 0)
                text_.append(buffer, got);
        });
    }
    // Everything the child wrote; call after it has ended.
    const std::string& Text() {
        if (thread_.joinable())
            thread_.join();
        return text_;
    }

private:
    void CloseWrite() {
        if (write_)
            CloseHandle(write_);
        write_ = nullptr;
    }
    HANDLE read_ = nullptr;
    HANDLE write_ = nullptr;
    std::thread thread_;
    std::string text_;
};

// A program's path made absolute here, so that it names the same file from the program's own folder.
inline std::wstring FullProgramPath(const std::string& exe) {
    std::wstring wide = winui::Widen(exe);
    wchar_t full[32768];
    DWORD length = GetFullPathNameW(wide.c_str(), 32768, full, nullptr);
    return length > 0 && length < 32768 ? std::wstring(full, length) : wide;
}

struct ConsoleResult {
    bool ended = false; // false: the time ran out and the program was killed
    DWORD code = 0;
    std::string out; // the output stream, UTF-8 as the program wrote it
    std::string err;
};

class ConsoleProcess {
public:
    // host: console_host.exe, to start the program on a console of its own where Ctrl+C can be pressed (Stop);
    // empty: the program is started directly.
    ConsoleProcess(const std::string& exe, const std::string& folder, const std::vector<std::string>& arguments,
                   const std::string& host = std::string()) {
        job_ = CreateJobObjectW(nullptr, nullptr);
        if (job_) {
            JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
            limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
            SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits);
        }
        std::wstring program = FullProgramPath(exe);
        std::wstring line = QuotedArgument(program);
        for (const std::string& argument : arguments)
            line += L" " + QuotedArgument(winui::Widen(argument));
        DWORD flags = CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT;
        if (!host.empty()) {
            static int counter = 0;
            const std::wstring name =
                L"fragmo_console_stop_" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(++counter);
            stop_ = CreateEventW(nullptr, TRUE, FALSE, name.c_str());
            program = FullProgramPath(host);
            line = QuotedArgument(program) + L" " + name + L" " + line;
            flags |= CREATE_NEW_CONSOLE;
        }
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = nullptr;
        startup.hStdOutput = out_.WriteEnd();
        startup.hStdError = err_.WriteEnd();
        started_ = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, flags, nullptr,
                                  winui::Widen(folder).c_str(), &startup, &info_) != FALSE;
        if (!started_)
            error_ = GetLastError();
        out_.Start();
        err_.Start();
        if (started_) {
            if (job_)
                AssignProcessToJobObject(job_, info_.hProcess);
            ResumeThread(info_.hThread);
        }
    }
    ~ConsoleProcess() {
        if (started_) {
            if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
                TerminateProcess(info_.hProcess, 99);
                WaitForSingleObject(info_.hProcess, 5000);
            }
            CloseHandle(info_.hThread);
            CloseHandle(info_.hProcess);
        }
        if (stop_)
            CloseHandle(stop_);
        if (job_)
            CloseHandle(job_);
    }
    ConsoleProcess(const ConsoleProcess&) = delete;
    ConsoleProcess& operator=(const ConsoleProcess&) = delete;

    bool Started() const { return started_; }
    DWORD StartError() const { return error_; }
    bool Running() const { return started_ && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT; }

    // Ctrl+C on the program's console; it must have been started through the host.
    bool Stop() const { return stop_ && SetEvent(stop_) != FALSE; }

    // Waits for the end, killing the program when the time runs out, and collects what it wrote.
    ConsoleResult Finish(int timeoutMs) {
        ConsoleResult result;
        if (started_) {
            result.ended = WaitForSingleObject(info_.hProcess, static_cast<DWORD>(timeoutMs)) == WAIT_OBJECT_0;
            if (!result.ended) {
                TerminateProcess(info_.hProcess, 99);
                WaitForSingleObject(info_.hProcess, 5000);
            }
            GetExitCodeProcess(info_.hProcess, &result.code);
        }
        result.out = out_.Text();
        result.err = err_.Text();
        return result;
    }

private:
    HANDLE job_ = nullptr;
    HANDLE stop_ = nullptr;
    PipeReader out_;
    PipeReader err_;
    PROCESS_INFORMATION info_{};
    bool started_ = false;
    DWORD error_ = 0;
};

// The program run to its end (or killed after timeoutMs).
inline ConsoleResult RunConsole(const std::string& exe, const std::string& folder,
                                const std::vector<std::string>& arguments, int timeoutMs = 60000) {
    ConsoleProcess process(exe, folder, arguments);
    return process.Finish(timeoutMs);
}

} // namespace console_test
