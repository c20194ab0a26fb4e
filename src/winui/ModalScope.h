// Makes the application's other top-level windows unreachable while a modal window or box is up, and gives
// them back (and the activation to the window that had it) when the scope ends.
#pragma once

#include <windows.h>

#include <vector>

namespace winui {

class ModalScope {
public:
    // Disables every visible, enabled top-level window of the calling thread except `keep`.
    explicit ModalScope(HWND keep = nullptr);
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
    ~ModalScope();

    // Re-enables now (before the modal window hides, so activation can go back to them).
    void Release();

private:
    std::vector<HWND> disabled_;
    HWND previouslyActive_ = nullptr;
    bool released_ = false;
};

} // namespace winui
