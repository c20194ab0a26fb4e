// What screen readers learn of a tab strip: a page tab list whose children are its tabs, each a page tab named by
// its caption, the active one selected; a tab's default action makes it active.
#pragma once

#include <windows.h>

namespace winui {

// Answers WM_GETOBJECT for the client object of strip (a TabControl's window); false for every other object.
bool AnswerTabStripObject(HWND strip, WPARAM wParam, LPARAM lParam, LRESULT& result);

// Posted to the strip by the object: make tab wParam active and, when lParam, give the strip the focus.
UINT TabStripSelectMessage();

} // namespace winui
