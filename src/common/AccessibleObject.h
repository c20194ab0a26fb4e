// What the accessible objects of the controls share: an IAccessible built on the system's standard object for
// its window, which answers every question the derived object leaves alone; COM's reference counting and
// identity (this object answers for IUnknown, IDispatch and IAccessible, nothing else); the accessibility
// libraries loaded when a screen reader first asks; and actions that fail once the window is gone. Needs no C
// runtime and no exceptions, so the restorer builds it as the splitter does.
#pragma once

#include <windows.h>
#include <oleacc.h>

namespace accessible_object {

// The routines taken from the accessibility and automation libraries.
struct Libraries {
    decltype(&CreateStdAccessibleObject) createStandard = nullptr;
    decltype(&LresultFromObject) resultFromObject = nullptr;
    decltype(&SysAllocString) allocString = nullptr;
    decltype(&CoInitializeEx) initializeCom = nullptr;
};

// The routines, loaded on the first call, which also starts COM on the calling thread; nullptr when any of them
// is missing.
const Libraries* Loaded();

// The interface identifier of IAccessible, written out: the restorer links no library of them.
extern const IID kIAccessible;

bool IsSelf(const VARIANT& child);
// A child id as a VARIANT (VT_I4).
VARIANT ChildId(long id);
// An empty VARIANT (VT_EMPTY).
void Clear(VARIANT* variant);

class StandardBased : public IAccessible {
public:
    // Allocated from the process heap; a failed allocation gives nullptr, never an exception.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* memory) noexcept;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argument) override;

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    // Both fail once the window is gone; otherwise they go to DoSelect and DoDefaultAction.
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) final;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) final;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

protected:
    // Takes over the reference to standard, the standard object of window.
    StandardBased(HWND window, IAccessible* standard) : window_(window), standard_(standard) {}
    virtual ~StandardBased();
    StandardBased(const StandardBased&) = delete;
    StandardBased& operator=(const StandardBased&) = delete;

    // The actions while the window is there; the standard object's by default.
    virtual HRESULT DoSelect(long flags, VARIANT child);
    virtual HRESULT DoDefaultAction(VARIANT child);

    HWND window_;
    IAccessible* standard_;

private:
    LONG references_ = 1;
};

// The client object of window as the system's standard object, with a reference for the caller; nullptr when
// the libraries or the object cannot be had.
IAccessible* StandardClientObject(HWND window);

// Answers WM_GETOBJECT with object, whose reference the call takes over.
LRESULT Answer(StandardBased* object, WPARAM wParam);

} // namespace accessible_object
