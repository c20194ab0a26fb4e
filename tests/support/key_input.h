// Keys for tests: real keyboard input through SendInput, which reaches whatever window has the focus, exactly
// as a user's keyboard does; and what a screen reader learns of a control, which keyboard users rely on.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace test_keys {

// The keys pressed in order and released in reverse order: {VK_MENU, 'R'} is Alt+R.
inline void Chord(const std::vector<WORD>& keys) {
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *key;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

inline void Chord(std::initializer_list<WORD> keys) {
    Chord(std::vector<WORD>(keys));
}

inline void Press(WORD key) {
    Chord({key});
}

// Types text character by character as the keyboard's own characters (KEYEVENTF_UNICODE), whatever the layout:
// each UTF-16 unit reaches the focused window as WM_CHAR.
inline void TypeCharacters(const std::wstring& text) {
    for (wchar_t c : text) {
        INPUT input[2] = {};
        for (INPUT& key : input) {
            key.type = INPUT_KEYBOARD;
            key.ki.wScan = static_cast<WORD>(c);
            key.ki.dwFlags = KEYEVENTF_UNICODE;
        }
        input[1].ki.dwFlags |= KEYEVENTF_KEYUP;
        SendInput(2, input, sizeof input[0]);
    }
}

// The window that has the keyboard focus in the thread that owns window.
inline HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

// A control as the accessibility interface shows it: its role (ROLE_SYSTEM_*) and its name. read is false when
// the interface gave no object or no answer. Needs COM on the calling thread, and oleacc to link.
struct Accessible {
    bool read = false;
    long role = 0;
    std::wstring name;
};

inline Accessible AccessibleOf(HWND control) {
    Accessible seen;
    IAccessible* object = nullptr;
    if (AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&object)) != S_OK ||
        !object)
        return seen;
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role;
    VariantInit(&role);
    BSTR name = nullptr;
    seen.read =
        object->get_accRole(self, &role) == S_OK && role.vt == VT_I4 && object->get_accName(self, &name) == S_OK;
    seen.role = role.vt == VT_I4 ? role.lVal : 0;
    seen.name = name ? name : L"";
    SysFreeString(name);
    object->Release();
    return seen;
}

} // namespace test_keys
