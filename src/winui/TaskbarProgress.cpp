#include "winui/TaskbarProgress.h"

#include <shobjidl.h>

namespace winui {

namespace {

// The identifiers written out, so that no import library of them is needed.
constexpr CLSID kTaskbarListClass = {0x56FDF344, 0xFD6D, 0x11D0, {0x95, 0x8A, 0x00, 0x60, 0x97, 0xC9, 0xA0, 0x90}};
constexpr IID kTaskbarList3 = {0xEA1AFB91, 0x9E28, 0x4B86, {0x90, 0xE9, 0x9E, 0x9F, 0x8A, 0x5E, 0xEF, 0xAF}};

TBPFLAG FlagOf(TaskbarButton::State state) {
    switch (state) {
        case TaskbarButton::State::Normal:
            return TBPF_NORMAL;
        case TaskbarButton::State::Paused:
            return TBPF_PAUSED;
        case TaskbarButton::State::Error:
            return TBPF_ERROR;
        case TaskbarButton::State::None:
            break;
    }
    return TBPF_NOPROGRESS;
}

class SystemButton final : public TaskbarButton {
public:
    ~SystemButton() override {
        if (list_)
            list_->Release();
    }

    void SetState(HWND window, State state) override {
        if (ITaskbarList3* list = List())
            list->SetProgressState(window, FlagOf(state));
    }

    void SetValue(HWND window, uint64_t done, uint64_t total) override {
        if (ITaskbarList3* list = List())
            list->SetProgressValue(window, done, total);
    }

    void Flash(HWND window) override {
        FLASHWINFO flash{sizeof flash, window, FLASHW_TRAY | FLASHW_TIMERNOFG, 0, 0};
        FlashWindowEx(&flash);
    }

private:
    // Looked up once: the shell of Windows Vista and earlier has no such list, and the answer does not change.
    ITaskbarList3* List() {
        if (looked_)
            return list_;
        looked_ = true;
        // The thread's COM may be started already, in the same apartment; either way it stays started.
        const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        if (FAILED(com) && com != RPC_E_CHANGED_MODE)
            return nullptr;
        void* found = nullptr;
        if (FAILED(CoCreateInstance(kTaskbarListClass, nullptr, CLSCTX_INPROC_SERVER, kTaskbarList3, &found)))
            return nullptr;
        auto* list = static_cast<ITaskbarList3*>(found);
        if (FAILED(list->HrInit())) {
            list->Release();
            return nullptr;
        }
        list_ = list;
        return list_;
    }

    bool looked_ = false;
    ITaskbarList3* list_ = nullptr;
};

} // namespace

TaskbarButton& SystemTaskbarButton() {
    static SystemButton button;
    return button;
}

bool HighContrastOn() {
    HIGHCONTRASTW contrast{sizeof contrast, 0, nullptr};
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

bool ProgramInForeground() {
    HWND foreground = GetForegroundWindow();
    DWORD process = 0;
    if (foreground)
        GetWindowThreadProcessId(foreground, &process);
    return foreground && process == GetCurrentProcessId();
}

} // namespace winui
