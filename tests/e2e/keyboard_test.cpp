// The program from the keyboard alone and through the system's accessibility interface: Fragmo XL started as its
// own process, worked with real key input only (no pointer, no message to a control), and every control it shows
// asked for its role and name as a screen reader asks.
#include <gtest/gtest.h>

#include "key_input.h"
#include "program_driver.h"

#include <oleacc.h>

#include <string>
#include <vector>

namespace {

using namespace e2e_test;

VARIANT ChildId(long id) {
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_I4;
    variant.lVal = id;
    return variant;
}

// What a screen reader learns of an object or of one of its children: role, name and state.
struct Learnt {
    long role = -1;
    std::string name;
    long state = 0;
};

Learnt Learn(IAccessible* object, long child = CHILDID_SELF) {
    Learnt learnt;
    VARIANT role;
    VariantInit(&role);
    if (object->get_accRole(ChildId(child), &role) == S_OK && role.vt == VT_I4)
        learnt.role = role.lVal;
    BSTR name = nullptr;
    if (object->get_accName(ChildId(child), &name) == S_OK && name)
        learnt.name = winui::Narrow(name);
    SysFreeString(name);
    VARIANT state;
    VariantInit(&state);
    if (object->get_accState(ChildId(child), &state) == S_OK && state.vt == VT_I4)
        learnt.state = state.lVal;
    return learnt;
}

// The client object of a window of the program, asked of it from this process.
class ClientObject {
public:
    explicit ClientObject(HWND window) {
        AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&object_));
    }
    ~ClientObject() {
        if (object_)
            object_->Release();
    }
    ClientObject(const ClientObject&) = delete;
    ClientObject& operator=(const ClientObject&) = delete;
    IAccessible* get() const { return object_; }

private:
    IAccessible* object_ = nullptr;
};

class ComScope {
public:
    ComScope() : started_(SUCCEEDED(CoInitialize(nullptr))) {}
    ~ComScope() {
        if (started_)
            CoUninitialize();
    }

private:
    bool started_;
};

class KeyboardAndNames : public ProgramTest {
protected:
    // The active page as the tab strip tells screen readers: its selected tab, 0 based, or -1.
    int ActivePage() {
        ClientObject strip(Control(MainControl::Paginas));
        if (!strip.get())
            return -1;
        VARIANT selected;
        VariantInit(&selected);
        if (strip.get()->get_accSelection(&selected) != S_OK || selected.vt != VT_I4)
            return -1;
        return selected.lVal - 1;
    }

    // Ctrl+Tab until the page is shown.
    bool TurnTo(int page) {
        for (int presses = 0; presses < 3 && ActivePage() != page; ++presses) {
            const int before = ActivePage();
            test_keys::Chord({VK_CONTROL, VK_TAB});
            if (!Await([&] { return ActivePage() == (before + 1) % 3; }, "the next page after Ctrl+Tab"))
                return false;
        }
        return ActivePage() == page;
    }
};

struct NamedControl {
    MainControl control;
    int page; // the page it is on, 0 for the window's own controls
    long role;
    const char* name;
};

const NamedControl kNamedControls[] = {
    {MainControl::Paginas, 0, ROLE_SYSTEM_PAGETABLIST, "Programa"},
    {MainControl::FileEdt, 0, ROLE_SYSTEM_TEXT, "Archivo:"},
    {MainControl::FindFileBtn, 0, ROLE_SYSTEM_PUSHBUTTON, "Selecciona el archivo a partir"},
    {MainControl::ComboBox1, 0, ROLE_SYSTEM_COMBOBOX, "Tamaño de las partes:"},
    {MainControl::RadioButton1, 0, ROLE_SYSTEM_RADIOBUTTON, "Bytes"},
    {MainControl::RadioButton2, 0, ROLE_SYSTEM_RADIOBUTTON, "Kb"},
    {MainControl::RadioButton3, 0, ROLE_SYSTEM_RADIOBUTTON, "Mg"},
    {MainControl::AddBtn, 0, ROLE_SYSTEM_PUSHBUTTON, "Añadir"},
    {MainControl::ClearListBtn, 0, ROLE_SYSTEM_PUSHBUTTON, "Limpiar"},
    {MainControl::SplitBtn, 0, ROLE_SYSTEM_PUSHBUTTON, "Partir"},
    {MainControl::CloseBtn, 0, ROLE_SYSTEM_PUSHBUTTON, "Cerrar"},
    {MainControl::ArchivosList, 0, ROLE_SYSTEM_LIST, "Archivo a Partir"},
    {MainControl::MailLbl, 0, ROLE_SYSTEM_LINK, "Contacta conmigo ..."},
    {MainControl::WebLbl, 0, ROLE_SYSTEM_LINK, "Últimas versiones ..."},
    {MainControl::Memo3, 1, ROLE_SYSTEM_TEXT, "Ayuda"},
    {MainControl::Memo4, 2, ROLE_SYSTEM_TEXT, "Historia del programa."},
};

TEST_F(KeyboardAndNames, EveryControlHasItsRoleAndAName) {
    ComScope com;
    ASSERT_NO_FATAL_FAILURE(Start());
    for (const NamedControl& expected : kNamedControls) {
        SCOPED_TRACE(expected.name);
        ASSERT_TRUE(TurnTo(expected.page));
        HWND window = Control(expected.control);
        ASSERT_NE(window, nullptr);
        ClientObject object(window);
        ASSERT_NE(object.get(), nullptr);
        Learnt learnt = Learn(object.get());
        EXPECT_EQ(learnt.role, expected.role);
        EXPECT_EQ(learnt.name, expected.name);
        if (expected.control == MainControl::RadioButton1 || expected.control == MainControl::RadioButton2) {
            EXPECT_EQ((learnt.state & STATE_SYSTEM_CHECKED) != 0, expected.control == MainControl::RadioButton1)
                << "the unit chosen at start is bytes";
        }
    }
    ASSERT_TRUE(TurnTo(0));

    // The size box's text part, where the keys go, carries the box's name too.
    HWND sizeText = FindWindowExW(Control(MainControl::ComboBox1), nullptr, L"Edit", nullptr);
    ASSERT_NE(sizeText, nullptr);
    ClientObject sizeObject(sizeText);
    ASSERT_NE(sizeObject.get(), nullptr);
    EXPECT_EQ(Learn(sizeObject.get()).role, ROLE_SYSTEM_TEXT);
    EXPECT_EQ(Learn(sizeObject.get()).name, "Tamaño de las partes:");

    // The tab strip holds its pages as page tabs, the active one selected; their default action turns to them.
    ClientObject strip(Control(MainControl::Paginas));
    ASSERT_NE(strip.get(), nullptr);
    long count = 0;
    ASSERT_EQ(strip.get()->get_accChildCount(&count), S_OK);
    ASSERT_EQ(count, 3);
    const char* const tabs[] = {"Programa", "Ayuda", "Historia"};
    for (long tab = 1; tab <= 3; ++tab) {
        Learnt learnt = Learn(strip.get(), tab);
        EXPECT_EQ(learnt.role, ROLE_SYSTEM_PAGETAB) << tab;
        EXPECT_EQ(learnt.name, tabs[tab - 1]);
        EXPECT_EQ((learnt.state & STATE_SYSTEM_SELECTED) != 0, tab == 1) << tab;
        long left = 0, top = 0, width = 0, height = 0;
        EXPECT_EQ(strip.get()->accLocation(&left, &top, &width, &height, ChildId(tab)), S_OK);
        EXPECT_GT(width, 0);
        EXPECT_GT(height, 0);
    }
    EXPECT_EQ(strip.get()->accDoDefaultAction(ChildId(3)), S_OK);
    EXPECT_TRUE(Await([&] { return ActivePage() == 2; }, "the page of the tab's default action"));
    EXPECT_TRUE(Await([&] { return (Learn(strip.get(), 3).state & STATE_SYSTEM_SELECTED) != 0; }, "its tab selected"));
}

} // namespace
