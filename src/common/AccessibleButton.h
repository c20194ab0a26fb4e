// What screen readers learn of a button that the system's own object describes too plainly: a push button with
// a name of its own. Built on the system's standard object for the window, which answers everything else. Needs
// no C runtime, so the restorer uses it as the splitter does.
#pragma once

#include <windows.h>

namespace accessible_button {

// The longest name kept, in UTF-16 units; a longer one is cut.
constexpr unsigned kNameCapacity = 64;

// Answers WM_GETOBJECT for control: for its client object, a push button named name (copied). Returns false
// for every other object asked for, which the window's default handling then answers.
bool AnswerGetObject(HWND control, const wchar_t* name, WPARAM wParam, LPARAM lParam, LRESULT& result);

// The same with the role given (a ROLE_SYSTEM_* value), or with the standard object's own role when role is 0,
// and with the standard object's own name when name is empty. A radio button tells whether it is checked.
// A push button or a link is clicked (BM_CLICK) by its default action; any other keeps the standard one.
bool AnswerGetObjectAs(HWND control, long role, const wchar_t* name, WPARAM wParam, LPARAM lParam, LRESULT& result);

} // namespace accessible_button
