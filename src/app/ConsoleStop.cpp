#include "app/ConsoleStop.h"

#include "winui/KernelHandle.h"

#include <atomic>

namespace {

// Lives as long as the process: the system calls the handler on a thread of its own, at any time.
struct StopState {
    winui::KernelHandle asked{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    winui::KernelHandle ended{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    std::atomic<bool> stop{false};
};

StopState& State() {
    static StopState state;
    return state;
}

// The longest a close holds the process; the system ends it after about five seconds anyway.
constexpr DWORD kCloseWaitMs = 4500;

BOOL WINAPI OnControl(DWORD event) {
    StopState& state = State();
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            state.stop = true;
            SetEvent(state.asked.Get());
            return TRUE;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            state.stop = true;
            SetEvent(state.asked.Get());
            WaitForSingleObject(state.ended.Get(), kCloseWaitMs);
            return FALSE;
        default:
            return FALSE;
    }
}

} // namespace

ConsoleStop::ConsoleStop() {
    State();
    SetConsoleCtrlHandler(OnControl, TRUE);
}

ConsoleStop::~ConsoleStop() {
    SetConsoleCtrlHandler(OnControl, FALSE);
}

HANDLE ConsoleStop::Event() const {
    return State().asked.Get();
}

bool ConsoleStop::Asked() const {
    return State().stop.load();
}

void ConsoleStop::WorkEnded() {
    SetEvent(State().ended.Get());
}
