/*
 * Gives a control a screen-reader name and role by subclassing it so that WM_GETOBJECT is answered
 * from a heap Naming record. The record is also kept as a window property, so a later call finds
 * and updates it rather than subclassing again. The record lives until the control's WM_NCDESTROY.
 */
#include "winui/AccessibleName.h"

#include "common/AccessibleButton.h"
#include "winui/Utf8.h"

#include <commctrl.h>

namespace winui {

namespace {

constexpr UINT_PTR kSubclassId = 0x41434E4D;
const wchar_t kNamingProp[] = L"winui.accessibleName";

struct Naming {
    std::wstring name;
    long role;
};

LRESULT CALLBACK NamingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR data) {
    auto* naming = reinterpret_cast<Naming*>(data);
    if (msg == WM_GETOBJECT) {
        LRESULT result = 0;
        // When the answer helper declines, the message falls through to DefSubclassProc and the
        // control's own accessible object answers.
        if (accessible_button::AnswerGetObjectAs(hwnd, naming->role, naming->name.c_str(), wParam, lParam, result))
            return result;
    } else if (msg == WM_NCDESTROY) {
        // The subclass goes before the delete, so no later message can reach the freed record.
        RemoveWindowSubclass(hwnd, NamingProc, id);
        RemovePropW(hwnd, kNamingProp);
        delete naming;
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

} // namespace

void SetAccessibleName(HWND control, const std::string& name, long role) {
    // A property found here means the control is already subclassed, which keeps one subclass and
    // one record per control.
    if (auto* naming = static_cast<Naming*>(GetPropW(control, kNamingProp))) {
        naming->name = Widen(name);
        if (role != 0)
            naming->role = role;
        return;
    }
    auto* naming = new Naming{Widen(name), role};
    // If subclassing fails, the record is freed and no property is set, so the control keeps its
    // own name.
    if (!SetWindowSubclass(control, NamingProc, kSubclassId, reinterpret_cast<DWORD_PTR>(naming)))
        delete naming;
    else
        SetPropW(control, kNamingProp, naming);
}

} // namespace winui
