/*
 * Builds the Tab order by walking a form's windows depth first into one flat list, then steps
 * round that list from the current control to find the next control that takes the focus. Collect
 * lists each holder before what it holds, so a holder with a tab stop comes before its controls.
 * NextInTabOrder rebuilds the list on every call, so it follows the windows' current styles.
 */
#include "winui/TabOrder.h"

#include <vector>

namespace winui {

namespace {

struct Stop {
    HWND window;
    bool takesFocus;
};

// Every visible window under parent in Tab order, marked where it takes the focus from the Tab key.
void Collect(HWND parent, std::vector<Stop>& stops) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
        if (!(style & WS_VISIBLE))
            continue;
        const bool enabled = !(style & WS_DISABLED);
        // A window without a tab stop, or a disabled one, still goes in the list, so that a focus
        // inside it can be found; only its flag is false.
        stops.push_back({child, enabled && (style & WS_TABSTOP) != 0});
        if (enabled && (GetWindowLongPtrW(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT))
            Collect(child, stops);
    }
}

bool Within(HWND window, HWND outer) {
    return outer && (window == outer || IsChild(outer, window));
}

} // namespace

HWND NextInTabOrder(HWND root, HWND from, bool backwards, HWND leaving) {
    std::vector<Stop> stops;
    Collect(root, stops);
    const int count = static_cast<int>(stops.size());
    if (count == 0)
        return nullptr;
    // The deepest window that is from or holds it: the walk goes on from there.
    int at = -1;
    // Collect lists holders before their contents, so the last match is the deepest one.
    for (int i = 0; i < count; ++i)
        if (Within(from, stops[static_cast<size_t>(i)].window))
            at = i;
    // When from is not in the list, as when it is root, stepping forwards from the last entry
    // wraps to the first, and stepping backwards from 0 wraps to the last.
    if (at < 0)
        at = backwards ? 0 : count - 1;
    for (int step = 1; step <= count; ++step) {
        // Adding count before the second modulo keeps the index from going negative: with count 4,
        // going backwards from 0 gives (-1 % 4 + 4) % 4 = 3.
        const int i = ((backwards ? at - step : at + step) % count + count) % count;
        const Stop& stop = stops[static_cast<size_t>(i)];
        if (stop.takesFocus && stop.window != from && !Within(stop.window, leaving))
            return stop.window;
    }
    return nullptr;
}

void FocusControl(HWND control) {
    if (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessageW(control, EM_SETSEL, 0, -1);
    SetFocus(control);
}

UINT FocusHandOffMessage() {
    static const UINT message = RegisterWindowMessageW(L"winui.FocusHandOff");
    return message;
}

} // namespace winui
