// The test's hand on the program: writes the files beside given parts, or splits a file with the real worker
// (restorer and sidecars included). Names come in as the command line's UTF-16, so any name reaches the code.
//   joiner_tool write <folder> <name> <parts> <size> <sha256 in hex>
//   joiner_tool split <source> <folder> <part size in bytes>
//   joiner_tool start <batch file> [argument]   starts it as Explorer does, by CreateProcessW on its path, and
//                                                exits with its status; FRAGMO_CHILD_PATH, if set, is its PATH
#include "scripted_split.h"
#include "splitter/Partir/RunFailureText.h"
#include "splitter/Thread/Sidecars.h"
#include "winui/Utf8.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Arguments() {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 0; i < count; ++i)
        args.push_back(winui::Narrow(wide[i]));
    LocalFree(wide);
    return args;
}

bool ParseDigest(const std::string& hex, Sha256Digest& digest) {
    if (hex.size() != 64)
        return false;
    for (size_t i = 0; i < 32; ++i) {
        unsigned value = 0;
        if (std::sscanf(hex.c_str() + 2 * i, "%2x", &value) != 1)
            return false;
        digest.bytes[i] = static_cast<unsigned char>(value);
    }
    return true;
}

int Write(const std::vector<std::string>& args) {
    Sha256Digest digest{};
    if (!ParseDigest(args[6], digest)) {
        std::fprintf(stderr, "not a SHA-256: %s\n", args[6].c_str());
        return 2;
    }
    const FileCheck check{std::stoll(args[5]), 0, digest};
    if (std::optional<SplitFailure> failure = WriteSidecars(args[2] + "\\", args[3], std::stoi(args[4]), check)) {
        std::fprintf(stderr, "could not write %s (%lu)\n", failure->path.c_str(), failure->error);
        return 1;
    }
    return 0;
}

int Split(const std::vector<std::string>& args) {
    const SplitReport report = scripted_split::Run(args[2], args[3], args[4]);
    if (report.end != SplitEnd::Completed) {
        std::fprintf(stderr, "the split did not complete: %s\n", RunFailureText(report).c_str());
        return 1;
    }
    return 0;
}

int Start(const std::vector<std::string>& args) {
    std::wstring line = L"\"" + winui::Widen(args[2]) + L"\"";
    for (size_t i = 3; i < args.size(); ++i)
        line += L" " + winui::Widen(args[i]);
    if (const wchar_t* path = _wgetenv(L"FRAGMO_CHILD_PATH"); path && *path)
        SetEnvironmentVariableW(L"PATH", path);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError})
        SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "could not start %s (%lu)\n", args[2].c_str(), GetLastError());
        return 3;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 3;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}

} // namespace

int main() {
    const std::vector<std::string> args = Arguments();
    if (args.size() == 7 && args[1] == "write")
        return Write(args);
    if (args.size() == 5 && args[1] == "split")
        return Split(args);
    if (args.size() >= 3 && args[1] == "start")
        return Start(args);
    std::fprintf(stderr, "usage: joiner_tool write <folder> <name> <parts> <size> <sha256>\n"
                         "       joiner_tool split <source> <folder> <part size>\n"
                         "       joiner_tool start <batch file> [argument...]\n");
    return 2;
}
