#include "winui/TabStripObject.h"

#include "winui/TabControl.h"
#include "winui/Utf8.h"

#include <oleacc.h>

#include <new>

namespace winui {

namespace {

// The accessibility and automation libraries are loaded when a screen reader first asks, so that a program that
// none asks of needs nothing beyond its usual libraries.
struct Libraries {
    decltype(&CreateStdAccessibleObject) createStandard = nullptr;
    decltype(&LresultFromObject) resultFromObject = nullptr;
    decltype(&SysAllocString) allocString = nullptr;
};

template <typename Function> void Find(Function& function, const wchar_t* library, const char* name) {
    HMODULE module = LoadLibraryW(library);
    FARPROC found = module ? GetProcAddress(module, name) : nullptr;
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(found));
}

const Libraries& Loaded() {
    static const Libraries libraries = [] {
        Libraries found;
        Find(found.createStandard, L"oleacc.dll", "CreateStdAccessibleObject");
        Find(found.resultFromObject, L"oleacc.dll", "LresultFromObject");
        Find(found.allocString, L"oleaut32.dll", "SysAllocString");
        return found;
    }();
    return libraries;
}

bool IsSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

void Clear(VARIANT* variant) {
    *variant = VARIANT{};
    variant->vt = VT_EMPTY;
}

VARIANT Id(long id) {
    VARIANT variant;
    Clear(&variant);
    variant.vt = VT_I4;
    variant.lVal = id;
    return variant;
}

// The standard object of the strip's window answers for the strip itself; the tabs are children of this object
// alone (ids 1 to the count), read from the strip at each question.
class TabStripObject final : public IAccessible {
public:
    TabStripObject(HWND strip, IAccessible* standard) : strip_(strip), standard_(standard) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr)
            return E_POINTER;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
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
        if (left == 0)
            delete this;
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
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (count == nullptr)
            return E_POINTER;
        const TabControl* strip = Strip();
        *count = strip ? strip->TabCount() : 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        // The tabs are plain elements of this object, with no object of their own.
        return Tab(child) >= 0 ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (name == nullptr)
            return E_POINTER;
        *name = nullptr;
        const TabControl* strip = Strip();
        if (!strip)
            return E_FAIL;
        // The strip is named by its active tab, as it reads on the screen.
        const int tab = IsSelf(child) ? strip->ActiveTab() : Tab(child);
        if (tab < 0 || tab >= strip->TabCount())
            return E_INVALIDARG;
        *name = Loaded().allocString(Widen(strip->TabCaption(tab)).c_str());
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return ForSelf(child, value, [&] { return standard_->get_accValue(child, value); });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return ForSelf(child, text, [&] { return standard_->get_accDescription(child, text); });
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (role == nullptr)
            return E_POINTER;
        if (!IsSelf(child) && Tab(child) < 0)
            return E_INVALIDARG;
        *role = Id(IsSelf(child) ? ROLE_SYSTEM_PAGETABLIST : ROLE_SYSTEM_PAGETAB);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (IsSelf(child))
            return standard_->get_accState(child, state);
        if (state == nullptr)
            return E_POINTER;
        const TabControl* strip = Strip();
        const int tab = Tab(child);
        if (!strip || tab < 0)
            return E_INVALIDARG;
        long flags = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
        if (!IsWindowVisible(strip_))
            flags |= STATE_SYSTEM_INVISIBLE;
        if (tab == strip->ActiveTab()) {
            flags |= STATE_SYSTEM_SELECTED;
            if (GetFocus() == strip_)
                flags |= STATE_SYSTEM_FOCUSED;
        }
        *state = Id(flags);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return ForSelf(child, help, [&] { return standard_->get_accHelp(child, help); });
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        if (IsSelf(child))
            return standard_->get_accHelpTopic(file, child, topic);
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return ForSelf(child, shortcut, [&] { return standard_->get_accKeyboardShortcut(child, shortcut); });
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        if (child == nullptr)
            return E_POINTER;
        const TabControl* strip = Strip();
        if (!strip || GetFocus() != strip_) {
            Clear(child);
            return S_FALSE;
        }
        *child = Id(strip->ActiveTab() + 1);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        if (children == nullptr)
            return E_POINTER;
        const TabControl* strip = Strip();
        if (!strip) {
            Clear(children);
            return S_FALSE;
        }
        *children = Id(strip->ActiveTab() + 1);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return ForSelf(child, action, [&] { return standard_->get_accDefaultAction(child, action); });
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        // The strip is gone: there is nothing left to act on.
        if (!IsWindow(strip_))
            return CO_E_OBJNOTCONNECTED;
        if (IsSelf(child))
            return standard_->accSelect(flags, child);
        const int tab = Tab(child);
        if (tab < 0)
            return E_INVALIDARG;
        if (flags & (SELFLAG_TAKESELECTION | SELFLAG_TAKEFOCUS))
            PostMessageW(strip_, TabStripSelectMessage(), static_cast<WPARAM>(tab), (flags & SELFLAG_TAKEFOCUS) != 0);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        if (IsSelf(child))
            return standard_->accLocation(left, top, width, height, child);
        const TabControl* strip = Strip();
        const int tab = Tab(child);
        if (!strip || tab < 0)
            return E_INVALIDARG;
        if (!left || !top || !width || !height)
            return E_POINTER;
        RECT rect = strip->TabRect(tab);
        MapWindowPoints(strip_, nullptr, reinterpret_cast<POINT*>(&rect), 2);
        *left = rect.left;
        *top = rect.top;
        *width = rect.right - rect.left;
        *height = rect.bottom - rect.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        if (end == nullptr)
            return E_POINTER;
        const TabControl* strip = Strip();
        const long count = strip ? strip->TabCount() : 0;
        long to = 0;
        if (IsSelf(start)) {
            if (direction == NAVDIR_FIRSTCHILD)
                to = 1;
            else if (direction == NAVDIR_LASTCHILD)
                to = count;
            else
                return standard_->accNavigate(direction, start, end);
        } else {
            const int tab = Tab(start);
            if (tab < 0)
                return E_INVALIDARG;
            if (direction == NAVDIR_NEXT || direction == NAVDIR_RIGHT)
                to = tab + 2;
            else if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_LEFT)
                to = tab;
        }
        if (to < 1 || to > count) {
            Clear(end);
            return S_FALSE;
        }
        *end = Id(to);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
        if (child == nullptr)
            return E_POINTER;
        const TabControl* strip = Strip();
        POINT point{left, top};
        ScreenToClient(strip_, &point);
        const int tab = strip ? strip->TabAt(point.x, point.y) : -1;
        if (tab < 0)
            return standard_->accHitTest(left, top, child);
        *child = Id(tab + 1);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (!IsWindow(strip_))
            return CO_E_OBJNOTCONNECTED;
        if (IsSelf(child))
            return standard_->accDoDefaultAction(child);
        const int tab = Tab(child);
        if (tab < 0)
            return E_INVALIDARG;
        PostMessageW(strip_, TabStripSelectMessage(), static_cast<WPARAM>(tab), 0);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

private:
    ~TabStripObject() { standard_->Release(); }

    const TabControl* Strip() const { return dynamic_cast<const TabControl*>(Window::FromHandle(strip_)); }

    // The tab a child id names (0 based), or -1.
    int Tab(const VARIANT& child) const {
        const TabControl* strip = Strip();
        if (!strip || child.vt != VT_I4 || child.lVal < 1 || child.lVal > strip->TabCount())
            return -1;
        return static_cast<int>(child.lVal) - 1;
    }

    // The standard object answers for the strip; a tab has no such text.
    template <typename Ask> HRESULT ForSelf(const VARIANT& child, BSTR* text, Ask ask) {
        if (IsSelf(child))
            return ask();
        if (text == nullptr)
            return E_POINTER;
        *text = nullptr;
        return Tab(child) >= 0 ? S_FALSE : E_INVALIDARG;
    }

    HWND strip_;
    IAccessible* standard_;
    LONG references_ = 1;
};

} // namespace

bool AnswerTabStripObject(HWND strip, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT))
        return false;
    // The object reaches the client through COM, which the window's thread may not have started yet.
    static const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    (void)com;
    const Libraries& libraries = Loaded();
    if (!libraries.createStandard || !libraries.resultFromObject || !libraries.allocString)
        return false;
    IAccessible* standard = nullptr;
    if (FAILED(
            libraries.createStandard(strip, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&standard))))
        return false;
    // Out of memory, the window's default handling answers: nothing may be thrown out of a window procedure.
    auto* object = new (std::nothrow) TabStripObject(strip, standard);
    if (!object) {
        standard->Release();
        return false;
    }
    result = libraries.resultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(object));
    object->Release();
    return true;
}

UINT TabStripSelectMessage() {
    static const UINT message = RegisterWindowMessageW(L"winui.TabStripSelect");
    return message;
}

} // namespace winui
