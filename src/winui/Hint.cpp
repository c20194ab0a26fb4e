/*
 * Keeps the hinted controls in one list and makes one tooltip window per DPI on first use, with a
 * font and maximum width scaled for that DPI. Each control is a tool of the tip window for its own
 * DPI, keyed by its HWND, with the tooltip subclassing it to see the pointer. Set, Count and
 * FollowDpi first drop the entries of destroyed controls; FollowDpi moves a form's controls to the
 * tip window of its new DPI.
 */
#include "winui/Hint.h"

#include "common/Dpi.h"
#include "winui/Utf8.h"
#include "winui/WindowDpi.h"

#include <commctrl.h>

namespace winui {

namespace {
// TTF_IDISHWND makes uId the control's handle and hwnd its parent; the same record names the tool
// when it is deleted.
TTTOOLINFOW ToolFor(HWND control) {
    TTTOOLINFOW tool{};
    // The first version of the record, which every version of the common controls accepts.
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetParent(control);
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    return tool;
}
} // namespace

Hint& Hint::Instance() {
    static Hint hint;
    return hint;
}

HWND Hint::TipFor(UINT dpi) {
    for (Tip& tip : tips_)
        if (tip.dpi == dpi && IsWindow(tip.window))
            return tip.window;
    // WS_BORDER without the drop shadow and balloon styles: a plain rectangle with a single line round it.
    HWND window = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                  WS_POPUP | WS_BORDER | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window)
        return nullptr;
    Tip tip;
    tip.dpi = dpi;
    tip.window = window;
    tip.font = CreatePointFont("MS Sans Serif", 8, kFontRegular, dpi);
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(tip.font.get()), FALSE);
    // Longer hints wrap at 400 pixels at 96 dpi, 600 at 144.
    SendMessageW(window, TTM_SETMAXTIPWIDTH, 0, dpi::Scale(400, dpi));
    SendMessageW(window, TTM_SETTIPBKCOLOR, GetSysColor(COLOR_INFOBK), 0);
    SendMessageW(window, TTM_SETTIPTEXTCOLOR, GetSysColor(COLOR_INFOTEXT), 0);
    tips_.push_back(std::move(tip));
    return window;
}

void Hint::Add(Entry& entry) {
    entry.tip = TipFor(DpiOf(entry.control));
    if (!entry.tip)
        return;
    TTTOOLINFOW tool = ToolFor(entry.control);
    tool.lpszText = entry.text.data();
    SendMessageW(entry.tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void Hint::Purge() {
    // Walking back from the end, an erase never shifts an entry still to be visited.
    for (size_t i = entries_.size(); i-- > 0;) {
        if (IsWindow(entries_[i].control))
            continue;
        // The control is gone, and its tool with it where the tip window saw it go.
        if (entries_[i].tip && IsWindow(entries_[i].tip)) {
            TTTOOLINFOW tool{};
            tool.cbSize = TTTOOLINFOW_V2_SIZE;
            // Every tool whose uId is the dead control is deleted, found by enumerating the tip's
            // tools from the last.
            for (int t = static_cast<int>(SendMessageW(entries_[i].tip, TTM_GETTOOLCOUNT, 0, 0)) - 1; t >= 0; --t)
                if (SendMessageW(entries_[i].tip, TTM_ENUMTOOLSW, static_cast<WPARAM>(t),
                                 reinterpret_cast<LPARAM>(&tool)) &&
                    tool.uId == reinterpret_cast<UINT_PTR>(entries_[i].control))
                    SendMessageW(entries_[i].tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        }
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

int Hint::Count() {
    Purge();
    int count = 0;
    for (const Tip& tip : tips_)
        if (IsWindow(tip.window))
            count += static_cast<int>(SendMessageW(tip.window, TTM_GETTOOLCOUNT, 0, 0));
    return count;
}

HWND Hint::WindowOf(HWND control) const {
    for (const Entry& entry : entries_)
        if (entry.control == control)
            return entry.tip;
    return nullptr;
}

void Hint::Set(HWND control, const std::string& text) {
    Purge();
    // Dropping the old entry first keeps one entry per control; an empty text or null control ends
    // after the removal.
    Remove(control);
    if (text.empty() || !control)
        return;
    entries_.push_back(Entry{control, Widen(text), nullptr});
    Add(entries_.back());
}

void Hint::Remove(HWND control) {
    if (!control)
        return;
    for (size_t i = entries_.size(); i-- > 0;) {
        if (entries_[i].control != control)
            continue;
        if (entries_[i].tip && IsWindow(entries_[i].tip)) {
            TTTOOLINFOW tool = ToolFor(control);
            SendMessageW(entries_[i].tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        }
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void Hint::FollowDpi(HWND form) {
    Purge();
    const UINT dpi = DpiOf(form);
    for (Entry& entry : entries_) {
        // TipFor makes the new DPI's tip window when needed; entries already on it are skipped,
        // others leave their old tip and Add puts them on the new one. IsChild also takes controls
        // nested in containers.
        if (!IsChild(form, entry.control) || entry.tip == TipFor(dpi))
            continue;
        if (entry.tip && IsWindow(entry.tip)) {
            TTTOOLINFOW tool = ToolFor(entry.control);
            SendMessageW(entry.tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        }
        Add(entry);
    }
}

} // namespace winui
