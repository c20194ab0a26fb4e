// Drives a copy of the real restorer the way a user does: real parts in a fresh folder, a patched copy of the
// template, the program started there, real pointer input, and its message boxes read and answered.
#pragma once

#include "mouse_input.h"
#include "ui_test_support.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace restorer_test {

using Bytes = std::vector<char>;

using test_support::Exists;
using test_support::Pattern;
using test_support::ReadBytes;
using test_support::TempDir;
using test_support::WaitUntil;
using test_support::WriteBytes;

// Writes the three fields the way the splitter does, with offsets of its own: text and NUL, count little-endian.
inline void PatchRestorer(const std::string& exe, const std::string& title, const std::string& name,
                          std::int32_t count) {
    Bytes image = ReadBytes(exe);
    auto put = [&](std::size_t at, const std::string& text) {
        std::copy(text.begin(), text.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
        image[at + text.size()] = 0;
    };
    put(6221, title);
    put(7084, name);
    for (int i = 0; i < 4; ++i)
        image[7597 + i] = static_cast<char>((static_cast<std::uint32_t>(count) >> (8 * i)) & 0xFF);
    WriteBytes(exe, image);
}

// The check block the way the splitter writes it, at an offset of the test's own: "FXLCHECK", the version, four
// zero bytes, the file's size in 8 bytes, its CRC-32 in 4, four zero bytes; little-endian.
inline void PatchCheckBlock(const std::string& exe, std::uint64_t size, std::uint32_t crc, std::uint32_t version = 1) {
    Bytes image = ReadBytes(exe);
    char* block = image.data() + 7608;
    std::fill(block, block + 32, 0);
    std::copy_n("FXLCHECK", 8, block);
    for (int i = 0; i < 4; ++i) {
        block[8 + i] = static_cast<char>((version >> (8 * i)) & 0xFF);
        block[24 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
    }
    for (int i = 0; i < 8; ++i)
        block[16 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    WriteBytes(exe, image);
}

// A check block of zeros, as a restorer patched only in its three fields has.
inline void ClearCheckBlock(const std::string& exe) {
    Bytes image = ReadBytes(exe);
    std::fill(image.begin() + 7608, image.begin() + 7608 + 32, 0);
    WriteBytes(exe, image);
}

// The name block the way the splitter writes it, at an offset of the test's own: "FXLWNAME", version 1, the length
// in UTF-16 units, then the name and zeros up to 256 units; little-endian. An empty name clears the block.
inline void PatchNameBlock(const std::string& exe, const std::wstring& name, std::uint32_t version = 1) {
    Bytes image = ReadBytes(exe);
    char* block = image.data() + 7640;
    std::fill(block, block + 528, 0);
    if (!name.empty()) {
        std::copy_n("FXLWNAME", 8, block);
        const auto length = static_cast<std::uint32_t>(name.size());
        for (int i = 0; i < 4; ++i) {
            block[8 + i] = static_cast<char>((version >> (8 * i)) & 0xFF);
            block[12 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
        }
        for (std::size_t i = 0; i < name.size(); ++i) {
            block[16 + 2 * i] = static_cast<char>(name[i] & 0xFF);
            block[17 + 2 * i] = static_cast<char>((name[i] >> 8) & 0xFF);
        }
    }
    WriteBytes(exe, image);
}

inline std::string TemplatePath() {
    return std::string(FRAGMO_DIST_DIR) + "/restorer.exe";
}

struct FoundWindow {
    DWORD process;
    const char* className;
    HWND window;
};

inline HWND FindProcessWindow(DWORD processId, const char* className) {
    FoundWindow search{processId, className, nullptr};
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<FoundWindow*>(param);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            char name[64] = {};
            GetClassNameA(window, name, sizeof name);
            if (owner == s->process && IsWindowVisible(window) && std::string(name) == s->className) {
                s->window = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.window;
}

// A message box of the restorer: its caption and the text of its message.
struct Box {
    HWND window = nullptr;
    std::string caption;
    std::string text;
};

inline std::wstring WideWindowText(HWND window) {
    wchar_t text[2048] = {};
    GetWindowTextW(window, text, 2048);
    return text;
}

// A window's text in the form of the tests' own narrow literals: UTF-8, or Windows-1252 in a build that still
// converts them, so that it compares with them either way. Read wide: the restorer's texts are UTF-16.
inline std::string WindowText(HWND window) {
    const std::wstring wide = WideWindowText(window);
    const UINT codePage = sizeof("ñ") == 3 ? CP_UTF8 : 1252;
    const int length =
        WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(std::max(length, 0)), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length, nullptr, nullptr);
    return text;
}

// The longest static text of a box, as the system holds it (UTF-16).
inline std::wstring WideBoxText(HWND box) {
    std::wstring text;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[32] = {};
        GetClassNameA(child, name, sizeof name);
        std::wstring line = WideWindowText(child);
        if (std::string(name) == "Static" && line.size() > text.size())
            text = line;
    }
    return text;
}

inline Box ReadBox(HWND box) {
    Box result;
    result.window = box;
    result.caption = WindowText(box);
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[32] = {};
        GetClassNameA(child, name, sizeof name);
        std::string text = WindowText(child);
        if (std::string(name) == "Static" && text.size() > result.text.size())
            result.text = text;
    }
    return result;
}

// The client-area centres of the three buttons.
constexpr POINT kRestaurar = {57, 100};
constexpr POINT kAcerca = {136, 100};
constexpr POINT kSalir = {212, 100};

// One run of a restorer copy; terminated on every way out of the test.
class RestorerProcess {
public:
    // A program of any name, started with no current folder of its own choosing when folder is empty.
    RestorerProcess(const std::wstring& exe, const std::wstring& folder) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        std::wstring commandLine = L"\"" + exe + L"\"";
        started_ = CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                  folder.empty() ? nullptr : folder.c_str(), &startup, &info_) != FALSE;
        startError_ = started_ ? 0 : GetLastError();
        if (started_)
            WaitUntil([&] { return (window_ = FindProcessWindow(info_.dwProcessId, "Buttons")) != nullptr; });
    }
    RestorerProcess(const std::string& exe, const std::string& folder) {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        std::string commandLine = "\"" + exe + "\"";
        started_ = CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                                  &startup, &info_) != FALSE;
        if (started_)
            WaitUntil([&] { return (window_ = FindProcessWindow(info_.dwProcessId, "Buttons")) != nullptr; });
    }
    ~RestorerProcess() {
        if (!started_)
            return;
        if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(info_.hProcess, 1);
            WaitForSingleObject(info_.hProcess, 5000);
        }
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
    }
    RestorerProcess(const RestorerProcess&) = delete;
    RestorerProcess& operator=(const RestorerProcess&) = delete;

    HWND Window() const { return window_; }
    // Why the program could not be started (0 when it was).
    DWORD StartError() const { return startError_; }
    DWORD ProcessId() const { return info_.dwProcessId; }

    // Ends the program at once, as the task manager does.
    void Kill() {
        TerminateProcess(info_.hProcess, 1);
        WaitForSingleObject(info_.hProcess, 5000);
    }

    // Brings the window to the front and moves the pointer onto a point of its client area, waiting until the
    // window is really there under the pointer, so that no input reaches the desktop instead.
    bool MoveTo(POINT at) {
        POINT screen = at;
        ClientToScreen(window_, &screen);
        SetForegroundWindow(window_);
        // The buttons are controls of the window: the point may find one of them.
        bool ready = WaitUntil([&] {
            HWND under = WindowFromPoint(screen);
            return GetForegroundWindow() == window_ && (under == window_ || IsChild(window_, under));
        });
        test_input::SendPointer(window_, at, 0);
        return WaitUntil([&] {
            POINT cursor;
            return ready && GetCursorPos(&cursor) && cursor.x == screen.x && cursor.y == screen.y;
        });
    }

    void Press(POINT at) { test_input::SendPointer(window_, at, MOUSEEVENTF_LEFTDOWN); }
    void Release(POINT at) { test_input::SendPointer(window_, at, MOUSEEVENTF_LEFTUP); }

    // A click as the user makes it: onto the point, press, release.
    bool Click(POINT at) {
        if (!MoveTo(at))
            return false;
        Press(at);
        Release(at);
        return true;
    }

    // The next message box the program shows, or a box with no window when none came in time.
    Box WaitForBox(int timeoutMs = 30000) {
        HWND box = nullptr;
        WaitUntil([&] { return (box = FindProcessWindow(info_.dwProcessId, "#32770")) != nullptr; }, timeoutMs);
        if (box == nullptr)
            return Box{};
        // The text is set while the box is built; wait until it is there.
        Box read;
        WaitUntil([&] { return !(read = ReadBox(box)).text.empty(); }, 5000);
        return read;
    }

    // Answers the box with its OK button and waits until it is gone.
    bool CloseBox(const Box& box) {
        PostMessageA(box.window, WM_COMMAND, IDOK, 0);
        return WaitUntil([&] { return !IsWindow(box.window); });
    }

    // Waits for the end of the program; true with its exit code when it ended in time.
    bool WaitForExit(DWORD& code, int timeoutMs = 15000) {
        if (WaitForSingleObject(info_.hProcess, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0)
            return false;
        return GetExitCodeProcess(info_.hProcess, &code) != FALSE;
    }

private:
    PROCESS_INFORMATION info_{};
    bool started_ = false;
    DWORD startError_ = 0;
    HWND window_ = nullptr;
};

} // namespace restorer_test
