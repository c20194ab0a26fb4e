// The shell's side of the task bar button, without a C runtime: COM's routines are looked up when the first
// restore reports, so that a restorer that never restores needs no more than its usual libraries.
#include "restorer/taskbar.h"

#include <shobjidl.h>

#include "common/ColourMode.h"
#include "common/SystemLibrary.h"

namespace {

constexpr CLSID kTaskbarListClass = {0x56FDF344, 0xFD6D, 0x11D0, {0x95, 0x8A, 0x00, 0x60, 0x97, 0xC9, 0xA0, 0x90}};
constexpr IID kTaskbarList3 = {0xEA1AFB91, 0x9E28, 0x4B86, {0x90, 0xE9, 0x9E, 0x9F, 0x8A, 0x5E, 0xEF, 0xAF}};

// Looked up once; kept until the process ends, as the window's thread's COM is.
ITaskbarList3* gList;
bool gLooked;

template <typename Function> Function Find(HMODULE module, const char* name) {
    FARPROC found = module ? GetProcAddress(module, name) : nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(found));
}

ITaskbarList3* List() {
    if (gLooked)
        return gList;
    gLooked = true;
    HMODULE ole = LoadSystemLibrary(L"ole32.dll");
    auto initialize = Find<decltype(&CoInitializeEx)>(ole, "CoInitializeEx");
    auto create = Find<decltype(&CoCreateInstance)>(ole, "CoCreateInstance");
    if (!initialize || !create)
        return nullptr;
    const HRESULT com = initialize(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(com) && com != RPC_E_CHANGED_MODE)
        return nullptr;
    void* found = nullptr;
    if (FAILED(create(kTaskbarListClass, nullptr, CLSCTX_INPROC_SERVER, kTaskbarList3, &found)) || !found)
        return nullptr;
    auto* list = static_cast<ITaskbarList3*>(found);
    if (FAILED(list->HrInit())) {
        list->Release();
        return nullptr;
    }
    gList = list;
    return gList;
}

void SetState(HWND window, TaskbarCalls::State state) {
    const TBPFLAG flag = state == TaskbarCalls::Normal  ? TBPF_NORMAL
                         : state == TaskbarCalls::Error ? TBPF_ERROR
                                                        : TBPF_NOPROGRESS;
    if (ITaskbarList3* list = List())
        list->SetProgressState(window, flag);
}

void SetValue(HWND window, uint64_t done, uint64_t total) {
    if (ITaskbarList3* list = List())
        list->SetProgressValue(window, done, total);
}

void Flash(HWND window) {
    FLASHWINFO flash = {sizeof flash, window, FLASHW_TRAY | FLASHW_TIMERNOFG, 0, 0};
    FlashWindowEx(&flash);
}

bool InForeground() {
    HWND foreground = GetForegroundWindow();
    DWORD process = 0;
    if (foreground)
        GetWindowThreadProcessId(foreground, &process);
    return foreground && process == GetCurrentProcessId();
}

} // namespace

const TaskbarCalls kShellTaskbarCalls = {SetState, SetValue, Flash, colour::HighContrastOn, InForeground};
