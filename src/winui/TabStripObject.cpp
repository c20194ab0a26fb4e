/*
 * Gives a TabControl's window an accessible object: the strip is a page tab list, and each tab is
 * a child element whose id is its index plus one. Questions about the strip itself are passed to
 * the window's standard client object. Questions about a tab are answered from the TabControl,
 * which is looked up again from the window handle on each call, so captions and the active tab are
 * never cached. Selecting a tab, or doing its default action, only posts TabStripSelectMessage to
 * the window, and the window makes the change after this call returns.
 */
#include "winui/TabStripObject.h"

#include "common/AccessibleObject.h"
#include "winui/TabControl.h"
#include "winui/Utf8.h"

namespace winui {

namespace {

using accessible_object::Clear;
using accessible_object::IsSelf;

VARIANT Id(long id) {
    return accessible_object::ChildId(id);
}

// The standard object of the strip's window answers for the strip itself; the tabs are children of this object
// alone (ids 1 to the count), read from the strip at each question.
class TabStripObject final : public accessible_object::StandardBased {
public:
    TabStripObject(HWND strip, IAccessible* standard) : StandardBased(strip, standard) {}

    // With no TabControl behind the handle the count is 0, so no tab id is then in range.
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (count == nullptr)
            return E_POINTER;
        const TabControl* strip = Strip();
        *count = strip ? strip->TabCount() : 0;
        return S_OK;
    }
    // Tab gives -1 for the strip's own id 0 as well, so asking for the strip here gives
    // E_INVALIDARG.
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
        // This also catches an active tab that is out of range, such as tab 0 on a strip with no
        // tabs.
        if (tab < 0 || tab >= strip->TabCount())
            return E_INVALIDARG;
        *name = accessible_object::Loaded()->allocString(Widen(strip->TabCaption(tab)).c_str());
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
        // Only the strip itself and ids 1 to the count get a role; any other id is rejected before
        // role is written.
        if (!IsSelf(child) && Tab(child) < 0)
            return E_INVALIDARG;
        *role = Id(IsSelf(child) ? ROLE_SYSTEM_PAGETABLIST : ROLE_SYSTEM_PAGETAB);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        // The strip's own state comes from the standard object, which also checks the pointer.
        if (IsSelf(child))
            return standard_->get_accState(child, state);
        if (state == nullptr)
            return E_POINTER;
        const TabControl* strip = Strip();
        const int tab = Tab(child);
        if (!strip || tab < 0)
            return E_INVALIDARG;
        // Every tab is selectable and focusable. Only the active tab is selected, and it is marked
        // focused only while the strip's window has the keyboard focus.
        long flags = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
        if (!IsWindowVisible(window_))
            flags |= STATE_SYSTEM_INVISIBLE;
        if (tab == strip->ActiveTab()) {
            flags |= STATE_SYSTEM_SELECTED;
            if (GetFocus() == window_)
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
        // Tabs have no help topic of their own, so the property is reported as not supported for
        // them.
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return ForSelf(child, shortcut, [&] { return standard_->get_accKeyboardShortcut(child, shortcut); });
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        if (child == nullptr)
            return E_POINTER;
        const TabControl* strip = Strip();
        // While the strip's window does not have the focus, there is no focused child to report:
        // the variant is cleared and S_FALSE returned.
        if (!strip || GetFocus() != window_) {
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
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        if (IsSelf(child))
            return standard_->accLocation(left, top, width, height, child);
        const TabControl* strip = Strip();
        const int tab = Tab(child);
        if (!strip || tab < 0)
            return E_INVALIDARG;
        if (!left || !top || !width || !height)
            return E_POINTER;
        // TabRect is in client coordinates. Mapping its two corner points changes them to the
        // screen coordinates that accLocation reports.
        RECT rect = strip->TabRect(tab);
        MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&rect), 2);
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
        // From the strip, only the first and last child are answered here; every other direction
        // goes to the standard object.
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
            // Child ids are one above tab indices, so from tab 2 (id 3) the next is id 4 = tab + 2
            // and the previous is id 2 = tab.
            if (direction == NAVDIR_NEXT || direction == NAVDIR_RIGHT)
                to = tab + 2;
            else if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_LEFT)
                to = tab;
        }
        // An unhandled direction leaves to at 0, and stepping past either end gives 0 or count +
        // 1; each of these reports no object. With no tabs, asking for the first child gives 1,
        // which is above 0 and also ends here.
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
        // accHitTest is given screen coordinates, but TabAt takes client coordinates.
        ScreenToClient(window_, &point);
        const int tab = strip ? strip->TabAt(point.x, point.y) : -1;
        // A point on no tab, such as the page area, is left to the standard object.
        if (tab < 0)
            return standard_->accHitTest(left, top, child);
        *child = Id(tab + 1);
        return S_OK;
    }

private:
    HRESULT DoSelect(long flags, VARIANT child) override {
        if (IsSelf(child))
            return standard_->accSelect(flags, child);
        const int tab = Tab(child);
        if (tab < 0)
            return E_INVALIDARG;
        // Only taking the selection or the focus makes a tab active; other flags are accepted and
        // do nothing. lParam tells the strip whether to take the focus as well.
        if (flags & (SELFLAG_TAKESELECTION | SELFLAG_TAKEFOCUS))
            PostMessageW(window_, TabStripSelectMessage(), static_cast<WPARAM>(tab), (flags & SELFLAG_TAKEFOCUS) != 0);
        return S_OK;
    }
    HRESULT DoDefaultAction(VARIANT child) override {
        if (IsSelf(child))
            return standard_->accDoDefaultAction(child);
        const int tab = Tab(child);
        if (tab < 0)
            return E_INVALIDARG;
        // The default action makes the tab active without moving the focus.
        PostMessageW(window_, TabStripSelectMessage(), static_cast<WPARAM>(tab), 0);
        return S_OK;
    }

    // The result is null when the handle's window is not a TabControl, and the methods above then
    // answer as if the strip had no tabs, or fail.
    const TabControl* Strip() const { return dynamic_cast<const TabControl*>(Window::FromHandle(window_)); }

    // The tab a child id names (0 based), or -1.
    int Tab(const VARIANT& child) const {
        const TabControl* strip = Strip();
        // Besides being in range, the id must be a VT_I4, so the strip's own id 0 maps to -1.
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
        // A tab has no such text: it gets S_FALSE with a null string, and an id that names neither
        // the strip nor a tab gets E_INVALIDARG.
        return Tab(child) >= 0 ? S_FALSE : E_INVALIDARG;
    }
};

} // namespace

bool AnswerTabStripObject(HWND strip, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // Only the client object is replaced; every other object id is left to the window's default
    // handling.
    if (static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT))
        return false;
    IAccessible* standard = accessible_object::StandardClientObject(strip);
    if (!standard)
        return false;
    // Out of memory, the window's default handling answers: nothing may be thrown out of a window procedure.
    auto* object = new TabStripObject(strip, standard);
    if (!object) {
        // The standard object's reference is released here, since no object was made to hold it.
        standard->Release();
        return false;
    }
    result = accessible_object::Answer(object, wParam);
    return true;
}

UINT TabStripSelectMessage() {
    // The id is registered once, on first use, and the same name gives the same id in every window
    // that registers it.
    static const UINT message = RegisterWindowMessageW(L"winui.TabStripSelect");
    return message;
}

} // namespace winui
