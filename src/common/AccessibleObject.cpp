/*
 * Loads the accessibility routines once and implements StandardBased, an IAccessible that forwards
 * each call to the system's standard object for a window unless a derived class overrides it.
 * StandardClientObject gets that standard object through the loaded routines, and a derived object
 * is built around it. Answer then turns the object into WM_GETOBJECT's result and drops the
 * creator's reference. Selection and the default action first check that the window still exists,
 * then go to the virtual DoSelect and DoDefaultAction. Objects live on the process heap and delete
 * themselves when their interlocked count reaches zero.
 */
#include "common/AccessibleObject.h"

#include "common/SystemLibrary.h"

namespace accessible_object {

namespace {

Libraries gLibraries;
bool gLoaded = false;

// Leaves function null when either the library or the export is missing, so callers test the
// pointer rather than a result code.
template <typename Function> void Find(Function& function, const wchar_t* library, const char* name) {
    HMODULE module = LoadSystemLibrary(library);
    FARPROC found = module ? GetProcAddress(module, name) : nullptr;
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(found));
}

// The interfaces' identifiers, written out: the restorer links no library of them.
constexpr IID kIUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID kIDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

bool SameIid(REFIID a, REFIID b) {
    const unsigned char* x = reinterpret_cast<const unsigned char*>(&a);
    const unsigned char* y = reinterpret_cast<const unsigned char*>(&b);
    for (unsigned i = 0; i < sizeof(IID); ++i)
        if (x[i] != y[i])
            return false;
    return true;
}

} // namespace

const IID kIAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

const Libraries* Loaded() {
    // The libraries are loaded when a screen reader first asks, so that a program that none asks of needs
    // nothing beyond its usual libraries.
    if (!gLoaded) {
        // Set before the lookups, so a missing routine stays missing: later calls look nothing up
        // and keep returning nullptr.
        gLoaded = true;
        Find(gLibraries.createStandard, L"oleacc.dll", "CreateStdAccessibleObject");
        Find(gLibraries.resultFromObject, L"oleacc.dll", "LresultFromObject");
        Find(gLibraries.allocString, L"oleaut32.dll", "SysAllocString");
        Find(gLibraries.initializeCom, L"ole32.dll", "CoInitializeEx");
        // The object reaches the client through COM, which the window's thread may not have started yet.
        if (gLibraries.initializeCom)
            gLibraries.initializeCom(nullptr, COINIT_APARTMENTTHREADED);
    }
    // All four must be present, CoInitializeEx included, or no object is built at all.
    const bool all =
        gLibraries.createStandard && gLibraries.resultFromObject && gLibraries.allocString && gLibraries.initializeCom;
    return all ? &gLibraries : nullptr;
}

// Any other variant type, or a VT_I4 naming a child, is not self, so the derived objects pass such
// calls on to the standard object.
bool IsSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// Zeroes every field, not just the type, so no stale value survives in the union.
void Clear(VARIANT* variant) {
    *variant = VARIANT{};
    variant->vt = VT_EMPTY;
}

VARIANT ChildId(long id) {
    VARIANT variant;
    Clear(&variant);
    variant.vt = VT_I4;
    variant.lVal = id;
    return variant;
}

IAccessible* StandardClientObject(HWND window) {
    const Libraries* libraries = Loaded();
    if (!libraries)
        return nullptr;
    IAccessible* standard = nullptr;
    // On failure nullptr is returned; on success the caller owns the standard object's reference.
    if (FAILED(libraries->createStandard(window, OBJID_CLIENT, kIAccessible, reinterpret_cast<void**>(&standard))))
        return nullptr;
    return standard;
}

// Reads gLibraries directly, so callers must already have had a non-null Loaded(), as
// StandardClientObject requires before any object exists. The creator's reference is released
// whatever the result.
LRESULT Answer(StandardBased* object, WPARAM wParam) {
    const LRESULT result = gLibraries.resultFromObject(kIAccessible, wParam, static_cast<IAccessible*>(object));
    object->Release();
    return result;
}

// A failed allocation returns nullptr, which the noexcept declaration lets new-expressions pass
// back instead of throwing; operator delete frees on the same heap.
void* StandardBased::operator new(size_t size) noexcept {
    return HeapAlloc(GetProcessHeap(), 0, size);
}

void StandardBased::operator delete(void* memory) noexcept {
    if (memory)
        HeapFree(GetProcessHeap(), 0, memory);
}

// Drops the reference to the standard object taken over in the constructor; reached through
// Release when the count falls to zero.
StandardBased::~StandardBased() {
    standard_->Release();
}

HRESULT STDMETHODCALLTYPE StandardBased::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr)
        return E_POINTER;
    // Only what this object itself implements: handing out the standard object's other interfaces would give a
    // client a second identity for it.
    if (SameIid(iid, kIUnknown) || SameIid(iid, kIDispatch) || SameIid(iid, kIAccessible)) {
        *object = static_cast<IAccessible*>(this);
        // The pointer handed out carries its own reference, which the client gives back with
        // Release.
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}
ULONG STDMETHODCALLTYPE StandardBased::AddRef() {
    // Interlocked, so calls from different threads keep the count exact; it starts at 1 for the
    // creator.
    return static_cast<ULONG>(InterlockedIncrement(&references_));
}
ULONG STDMETHODCALLTYPE StandardBased::Release() {
    const LONG left = InterlockedDecrement(&references_);
    // The result comes from left, not the member, because the object may already be freed here.
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

// The IDispatch methods are answered by the standard object's own implementation.
HRESULT STDMETHODCALLTYPE StandardBased::GetTypeInfoCount(UINT* count) {
    return standard_->GetTypeInfoCount(count);
}
HRESULT STDMETHODCALLTYPE StandardBased::GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) {
    return standard_->GetTypeInfo(index, locale, info);
}
HRESULT STDMETHODCALLTYPE StandardBased::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                                       DISPID* ids) {
    return standard_->GetIDsOfNames(iid, names, count, locale, ids);
}
HRESULT STDMETHODCALLTYPE StandardBased::Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                                VARIANT* result, EXCEPINFO* exception, UINT* argument) {
    return standard_->Invoke(id, iid, locale, flags, parameters, result, exception, argument);
}

HRESULT STDMETHODCALLTYPE StandardBased::get_accParent(IDispatch** parent) {
    return standard_->get_accParent(parent);
}
HRESULT STDMETHODCALLTYPE StandardBased::get_accChildCount(long* count) {
    return standard_->get_accChildCount(count);
}
HRESULT STDMETHODCALLTYPE StandardBased::get_accChild(VARIANT child, IDispatch** object) {
    return standard_->get_accChild(child, object);
}
HRESULT STDMETHODCALLTYPE StandardBased::get_accName(VARIANT child, BSTR* name) {
    return standard_->get_accName(child, name);
}
HRESULT STDMETHODCALLTYPE StandardBased::get_accValue(VARIANT child, BSTR* value) {
    return standard_->get_accValue(child, value);
}
HRESULT STDMETHODCALLTYPE StandardBased::get_accDescription(VARIANT child, BSTR* text) {
    return standard_->get_accDescription(child, text);
}
HRESULT STDMETHODCALLTYPE StandardBased::get_accRole(VARIANT child, VARIANT* role) {
    return standard_->get_accRole(child, role);
}
HRESULT STDMETHODCALLTYPE StandardBased::get_accState(VARIANT child, VARIANT* state) {
    return standard_->get_accState(child, state);
}
HRESULT STDMETHODCALLTYPE StandardBased::get_accHelp(VARIANT child, BSTR* help) {
    return standard_->get_accHelp(child, help);
}
HRESULT STDMETHODCALLTYPE StandardBased::get_accHelpTopic(BSTR* file, VARIANT child, long* topic) {
    return standard_->get_accHelpTopic(file, child, topic);
}
HRESULT STDMETHODCALLTYPE StandardBased::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
    return standard_->get_accKeyboardShortcut(child, shortcut);
}
HRESULT STDMETHODCALLTYPE StandardBased::get_accFocus(VARIANT* child) {
    return standard_->get_accFocus(child);
}
HRESULT STDMETHODCALLTYPE StandardBased::get_accSelection(VARIANT* children) {
    return standard_->get_accSelection(children);
}
HRESULT STDMETHODCALLTYPE StandardBased::get_accDefaultAction(VARIANT child, BSTR* action) {
    return standard_->get_accDefaultAction(child, action);
}
HRESULT STDMETHODCALLTYPE StandardBased::accSelect(long flags, VARIANT child) {
    // The window is gone: there is nothing left to act on.
    if (!IsWindow(window_))
        return CO_E_OBJNOTCONNECTED;
    return DoSelect(flags, child);
}
HRESULT STDMETHODCALLTYPE StandardBased::accLocation(long* left, long* top, long* width, long* height, VARIANT child) {
    return standard_->accLocation(left, top, width, height, child);
}
HRESULT STDMETHODCALLTYPE StandardBased::accNavigate(long direction, VARIANT start, VARIANT* end) {
    return standard_->accNavigate(direction, start, end);
}
HRESULT STDMETHODCALLTYPE StandardBased::accHitTest(long left, long top, VARIANT* child) {
    return standard_->accHitTest(left, top, child);
}
HRESULT STDMETHODCALLTYPE StandardBased::accDoDefaultAction(VARIANT child) {
    // Same check as accSelect: once the window is destroyed, nothing acts on the handle in
    // window_.
    if (!IsWindow(window_))
        return CO_E_OBJNOTCONNECTED;
    return DoDefaultAction(child);
}
HRESULT STDMETHODCALLTYPE StandardBased::put_accName(VARIANT child, BSTR name) {
    return standard_->put_accName(child, name);
}
HRESULT STDMETHODCALLTYPE StandardBased::put_accValue(VARIANT child, BSTR value) {
    return standard_->put_accValue(child, value);
}

// Defaults for derived classes that override only one of the two, so an object that changes
// nothing acts exactly like the standard one.
HRESULT StandardBased::DoSelect(long flags, VARIANT child) {
    return standard_->accSelect(flags, child);
}
HRESULT StandardBased::DoDefaultAction(VARIANT child) {
    return standard_->accDoDefaultAction(child);
}

} // namespace accessible_object
