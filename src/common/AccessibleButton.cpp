/*
 * Answers a control's WM_GETOBJECT for its client object with a proxy built on the system's
 * standard object, which replaces the name, role, checked state and default action and forwards
 * everything else through StandardBased. AnswerGetObject fixes the role as a push button, while
 * AnswerGetObjectAs builds the proxy and hands it to accessible_object::Answer.
 */
#include "common/AccessibleButton.h"

#include "common/AccessibleObject.h"

namespace accessible_button {

namespace {

using accessible_object::IsSelf;

// The standard object with the name, unless empty, and the role, unless 0, replaced; the default action of a push
// button or a link clicks it.
class Proxy final : public accessible_object::StandardBased {
public:
    Proxy(HWND control, IAccessible* standard, long role, const wchar_t* name)
        : StandardBased(control, standard), role_(role) {
        // Copies at most kNameCapacity - 1 units and always terminates, so a 70-unit name keeps
        // its first 63; name must not be null.
        unsigned i = 0;
        for (; name[i] != 0 && i + 1 < kNameCapacity; ++i)
            name_[i] = name[i];
        name_[i] = 0;
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!IsSelf(child) || name_[0] == 0)
            return standard_->get_accName(child, name);
        if (name == nullptr)
            return E_POINTER;
        *name = accessible_object::Loaded()->allocString(name_);
        // A failed string allocation leaves *name null and gives E_OUTOFMEMORY.
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!IsSelf(child) || role_ == 0)
            return standard_->get_accRole(child, role);
        if (role == nullptr)
            return E_POINTER;
        role->vt = VT_I4;
        role->lVal = role_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        const HRESULT result = standard_->get_accState(child, state);
        // A radio button tells whether it is the one chosen.
        if (result == S_OK && IsSelf(child) && role_ == ROLE_SYSTEM_RADIOBUTTON && state->vt == VT_I4 &&
            SendMessageW(window_, BM_GETCHECK, 0, 0) == BST_CHECKED)
            state->lVal |= STATE_SYSTEM_CHECKED;
        return result;
    }

private:
    HRESULT DoDefaultAction(VARIANT child) override {
        if (!IsSelf(child) || !Clicks())
            return standard_->accDoDefaultAction(child);
        // Posted, not sent: the window's own message loop handles the click later, after this call
        // has already returned S_OK.
        PostMessageW(window_, BM_CLICK, 0, 0);
        return S_OK;
    }
    bool Clicks() const { return role_ == ROLE_SYSTEM_PUSHBUTTON || role_ == ROLE_SYSTEM_LINK; }

    long role_;
    wchar_t name_[kNameCapacity];
};

} // namespace

bool AnswerGetObject(HWND control, const wchar_t* name, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    return AnswerGetObjectAs(control, ROLE_SYSTEM_PUSHBUTTON, name, wParam, lParam, result);
}

bool AnswerGetObjectAs(HWND control, long role, const wchar_t* name, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // Only the low 32 bits are compared, so the negative OBJID_CLIENT matches however lParam was
    // widened.
    if (static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT))
        return false;
    IAccessible* standard = accessible_object::StandardClientObject(control);
    if (standard == nullptr)
        return false;
    // The proxy takes over the standard object's reference; if the allocation fails, that
    // reference is released here instead.
    Proxy* proxy = new Proxy(control, standard, role, name);
    if (proxy == nullptr) {
        standard->Release();
        return false;
    }
    result = accessible_object::Answer(proxy, wParam);
    return true;
}

} // namespace accessible_button
