/*
 * Disables the thread's visible, enabled top-level windows other than the one kept, recording each
 * one. Release undoes exactly that and runs once, whether it is called directly or from the
 * destructor.
 */
#include "winui/ModalScope.h"

namespace winui {

namespace {
struct EnumState {
    HWND keep;
    std::vector<HWND>* disabled;
};

BOOL CALLBACK DisableOne(HWND hwnd, LPARAM param) {
    auto* state = reinterpret_cast<EnumState*>(param);
    if (hwnd != state->keep && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) {
        EnableWindow(hwnd, FALSE);
        state->disabled->push_back(hwnd);
    }
    return TRUE;
}
} // namespace

ModalScope::ModalScope(HWND keep) : previouslyActive_(GetActiveWindow()) {
    EnumState state{keep, &disabled_};
    EnumThreadWindows(GetCurrentThreadId(), DisableOne, reinterpret_cast<LPARAM>(&state));
}

ModalScope::~ModalScope() {
    Release();
}

void ModalScope::Release() {
    if (released_)
        return;
    released_ = true;
    for (HWND hwnd : disabled_)
        if (IsWindow(hwnd))
            EnableWindow(hwnd, TRUE);
    if (previouslyActive_ && IsWindow(previouslyActive_) && IsWindowVisible(previouslyActive_))
        SetActiveWindow(previouslyActive_);
}

} // namespace winui
