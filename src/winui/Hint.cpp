#include "winui/Hint.h"

#include <commctrl.h>

namespace winui {

namespace {
TTTOOLINFOA ToolFor(HWND tip, HWND control) {
    TTTOOLINFOA tool{};
    // The first version of the record, which every version of the common controls accepts.
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = tip ? GetParent(control) : nullptr;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    return tool;
}
} // namespace

Hint& Hint::Instance() {
    static Hint hint;
    return hint;
}

bool Hint::Create() {
    if (tip_ && IsWindow(tip_))
        return true;
    // WS_BORDER without the drop shadow and balloon styles: a plain rectangle with a single line round it.
    tip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | WS_BORDER | TTS_ALWAYSTIP | TTS_NOPREFIX,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
    if (!tip_)
        return false;
    font_ = CreatePointFont("MS Sans Serif", 8);
    SendMessageA(tip_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    SendMessageA(tip_, TTM_SETTIPBKCOLOR, GetSysColor(COLOR_INFOBK), 0);
    SendMessageA(tip_, TTM_SETTIPTEXTCOLOR, GetSysColor(COLOR_INFOTEXT), 0);
    SendMessageA(tip_, TTM_SETMAXTIPWIDTH, 0, 400);
    return true;
}

void Hint::Purge() {
    if (!tip_)
        return;
    for (int i = static_cast<int>(SendMessageA(tip_, TTM_GETTOOLCOUNT, 0, 0)) - 1; i >= 0; --i) {
        TTTOOLINFOA tool{};
        tool.cbSize = TTTOOLINFOA_V2_SIZE;
        if (SendMessageA(tip_, TTM_ENUMTOOLSA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&tool)) &&
            !IsWindow(reinterpret_cast<HWND>(tool.uId)))
            SendMessageA(tip_, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

int Hint::Count() {
    Purge();
    return tip_ ? static_cast<int>(SendMessageA(tip_, TTM_GETTOOLCOUNT, 0, 0)) : 0;
}

void Hint::Set(HWND control, const std::string& text) {
    Purge();
    Remove(control);
    if (text.empty() || !control || !Create())
        return;
    TTTOOLINFOA tool = ToolFor(tip_, control);
    tool.lpszText = const_cast<char*>(text.c_str());
    SendMessageA(tip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void Hint::Remove(HWND control) {
    if (!tip_ || !control)
        return;
    TTTOOLINFOA tool = ToolFor(tip_, control);
    SendMessageA(tip_, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

} // namespace winui
