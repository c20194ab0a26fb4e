#include "common/AccessibleButton.h"

#include <new>
#include <oleacc.h>

namespace accessible_button {

namespace {

// The accessibility and COM libraries are loaded when a screen reader first asks, so that a program that none
// asks of needs nothing beyond its usual libraries.
struct Libraries {
    decltype(&CreateStdAccessibleObject) createStandard = nullptr;
    decltype(&LresultFromObject) resultFromObject = nullptr;
    decltype(&SysAllocString) allocString = nullptr;
    decltype(&CoInitializeEx) initializeCom = nullptr;
    bool loaded = false;
};
Libraries gLibraries;

template <typename Function> void Find(Function& function, const wchar_t* library, const char* name) {
    HMODULE module = LoadLibraryW(library);
    FARPROC found = module ? GetProcAddress(module, name) : nullptr;
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(found));
}

// True once every routine is there; the thread's COM is started on the first call.
bool LoadLibraries() {
    if (!gLibraries.loaded) {
        gLibraries.loaded = true;
        Find(gLibraries.createStandard, L"oleacc.dll", "CreateStdAccessibleObject");
        Find(gLibraries.resultFromObject, L"oleacc.dll", "LresultFromObject");
        Find(gLibraries.allocString, L"oleaut32.dll", "SysAllocString");
        Find(gLibraries.initializeCom, L"ole32.dll", "CoInitializeEx");
        // The object reaches the client through COM, which the window's thread may not have started yet.
        if (gLibraries.initializeCom)
            gLibraries.initializeCom(nullptr, COINIT_APARTMENTTHREADED);
    }
    return gLibraries.createStandard && gLibraries.resultFromObject && gLibraries.allocString &&
           gLibraries.initializeCom;
}

// The interfaces' identifiers, written out: the restorer links no library of them.
constexpr IID kIUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID kIDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID kIAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

bool IsSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

bool SameIid(REFIID a, REFIID b) {
    const unsigned char* x = reinterpret_cast<const unsigned char*>(&a);
    const unsigned char* y = reinterpret_cast<const unsigned char*>(&b);
    for (unsigned i = 0; i < sizeof(IID); ++i)
        if (x[i] != y[i])
            return false;
    return true;
}

// The standard object with the name, unless empty, and the role, unless 0, replaced; the default action of a push
// button or a link clicks it. Lives on the process heap as long as a client holds it.
class Proxy final : public IAccessible {
public:
    Proxy(HWND control, IAccessible* standard, long role, const wchar_t* name)
        : control_(control), standard_(standard), role_(role) {
        unsigned i = 0;
        for (; name[i] != 0 && i + 1 < kNameCapacity; ++i)
            name_[i] = name[i];
        name_[i] = 0;
    }

    static Proxy* Make(HWND control, IAccessible* standard, long role, const wchar_t* name) {
        void* memory = HeapAlloc(GetProcessHeap(), 0, sizeof(Proxy));
        return memory ? new (memory) Proxy(control, standard, role, name) : nullptr;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr)
            return E_POINTER;
        if (SameIid(iid, kIUnknown) || SameIid(iid, kIDispatch) || SameIid(iid, kIAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        // Only what this object itself implements: handing out the standard object's other interfaces would
        // give a client a second identity for it.
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) {
            standard_->Release();
            this->~Proxy();
            HeapFree(GetProcessHeap(), 0, this);
        }
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return standard_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return standard_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argument) override {
        return standard_->Invoke(id, iid, locale, flags, parameters, result, exception, argument);
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override { return standard_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!IsSelf(child) || name_[0] == 0)
            return standard_->get_accName(child, name);
        if (name == nullptr)
            return E_POINTER;
        *name = gLibraries.allocString(name_);
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return standard_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return standard_->get_accDescription(child, text);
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
            SendMessageW(control_, BM_GETCHECK, 0, 0) == BST_CHECKED)
            state->lVal |= STATE_SYSTEM_CHECKED;
        return result;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return standard_->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        if (!IsWindow(control_))
            return CO_E_OBJNOTCONNECTED;
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
        return standard_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        // The control is gone: there is nothing left to act on.
        if (!IsWindow(control_))
            return CO_E_OBJNOTCONNECTED;
        if (!IsSelf(child) || !Clicks())
            return standard_->accDoDefaultAction(child);
        PostMessageW(control_, BM_CLICK, 0, 0);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

private:
    ~Proxy() = default;
    bool Clicks() const { return role_ == ROLE_SYSTEM_PUSHBUTTON || role_ == ROLE_SYSTEM_LINK; }

    HWND control_;
    IAccessible* standard_;
    long role_;
    LONG references_ = 1;
    wchar_t name_[kNameCapacity];
};

} // namespace

bool AnswerGetObject(HWND control, const wchar_t* name, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    return AnswerGetObjectAs(control, ROLE_SYSTEM_PUSHBUTTON, name, wParam, lParam, result);
}

bool AnswerGetObjectAs(HWND control, long role, const wchar_t* name, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT))
        return false;
    if (!LoadLibraries())
        return false;
    IAccessible* standard = nullptr;
    if (FAILED(gLibraries.createStandard(control, OBJID_CLIENT, kIAccessible, reinterpret_cast<void**>(&standard))))
        return false;
    Proxy* proxy = Proxy::Make(control, standard, role, name);
    if (proxy == nullptr) {
        standard->Release();
        return false;
    }
    result = gLibraries.resultFromObject(kIAccessible, wParam, static_cast<IAccessible*>(proxy));
    proxy->Release();
    return true;
}

} // namespace accessible_button
