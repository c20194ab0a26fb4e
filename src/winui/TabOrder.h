// The order the Tab key walks a form's controls in: every visible, enabled control with a tab stop, in the order
// of the windows, going into the windows that hold controls. Unlike the dialog manager's walk, a holder that has
// a tab stop of its own (a tab strip above its pages) is a stop too, before the controls it holds.
#pragma once

#include <windows.h>

namespace winui {

// The control after `from` (before it when backwards) in root's Tab order, round the end; `from` may be any
// window of root or root itself. Controls inside `leaving`, and `leaving` itself, are passed over. nullptr when
// no other control takes the focus.
HWND NextInTabOrder(HWND root, HWND from, bool backwards, HWND leaving = nullptr);

// Gives the focus to a control as the Tab key does: an edit box's text is selected whole.
void FocusControl(HWND control);

// Posted to a form when the control that had the focus was disabled; wParam is that control. The form then hands
// the focus on to the control after it.
UINT FocusHandOffMessage();

} // namespace winui
