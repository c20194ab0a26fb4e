// The program from the keyboard alone and through the system's accessibility interface: Fragmo XL started as its
// own process, worked with real key input only (no pointer, no message to a control), and every control it shows
// asked for its role and name as a screen reader asks.
#include <gtest/gtest.h>

#include "folder_names.h"
#include "key_input.h"
#include "program_driver.h"

#include <oleacc.h>

#include <algorithm>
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

    // The accessible name of the window that has the focus in the thread of window.
    static std::string FocusedName(HWND window) {
        HWND focus = FocusOf(window);
        if (!focus)
            return std::string();
        ClientObject object(focus);
        return object.get() ? Learn(object.get()).name : std::string();
    }

    // Waits until the focus is in control (or a window inside it).
    bool AwaitFocus(HWND control, const std::string& what) {
        return Await([&] { return HasFocus(control); }, "the focus on " + what);
    }

    // Tab, one press at a time, until the focus reaches control; false when it does not within presses.
    bool TabTo(MainControl control, int presses = 16) {
        HWND target = Control(control);
        for (int press = 0; press < presses && !HasFocus(target); ++press) {
            HWND before = FocusOf(main_);
            test_keys::Press(VK_TAB);
            WaitUntil([&] { return FocusOf(main_) != before; }, 3000);
        }
        return AwaitFocus(target, "a control reached with Tab");
    }

    // The folder browser of a run answered from the keyboard: Esc leaves it, and Enter says yes to the question
    // that follows, which puts the parts beside their file.
    void PartsBesideTheFile(const std::string& fileName) {
        Dialog browser;
        ASSERT_TRUE(Await(
            [&] {
                browser = ShownDialog(program_->Id());
                return browser.window && browser.kind == DialogKind::FolderBrowser && IsWindowEnabled(browser.window) &&
                       GetForegroundWindow() == browser.window;
            },
            "the folder browser for " + fileName));
        test_keys::Press(VK_ESCAPE);
        HWND box = nullptr;
        ASSERT_TRUE(WaitUntil(
            [&] {
                Dialog shown = ShownDialog(program_->Id());
                box = shown.kind == DialogKind::MessageBox ? shown.window : nullptr;
                return box && GetForegroundWindow() == box;
            },
            kStep))
            << "no question after leaving the folder browser";
        EXPECT_EQ(ReadBox(box).text, "No ha elegido ninguna ruta donde colocar las partes, ¿ desea usar la ruta donde "
                                     "esta el archivo original ?");
        test_keys::Press(VK_RETURN);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, kStep)) << "Enter did not answer the question";
    }

    // Picks a file from the keyboard: Enter in the empty file box opens the file-open dialog, where the path is
    // typed into the file name box and Enter opens it.
    void PickWithKeys(const std::string& path) {
        ASSERT_TRUE(TabTo(MainControl::FileEdt));
        ASSERT_EQ(ControlText(Control(MainControl::FileEdt)), "");
        test_keys::Press(VK_RETURN);
        Dialog open;
        ASSERT_TRUE(AwaitOpenDialog(open, "the file-open dialog"));
        HWND name = FileNameBox(open);
        ASSERT_TRUE(Await([&] { return HasFocus(name); }, "the focus in the file name box"));
        TypeCharacters(path);
        ASSERT_TRUE(Await([&] { return ControlText(name) == path; }, "the path typed into the file name box"));
        test_keys::Press(VK_RETURN);
        ASSERT_TRUE(Await([&] { return ControlText(Control(MainControl::FileEdt)) == path; }, "the picked file"));
    }

    // Types the part size into the size box, reached with Tab, and adds the entry with Enter there; with
    // secondEnter, Enter is pressed once more after the add, and must open the file-open dialog (left with Esc).
    void SizeAndAddWithKeys(const std::string& bytes, LRESULT rowsAfter, bool secondEnter = false) {
        ASSERT_TRUE(TabTo(MainControl::ComboBox1));
        TypeCharacters(bytes);
        ASSERT_TRUE(Await([&] { return ControlText(Control(MainControl::ComboBox1)) == bytes; }, "the size typed"));
        test_keys::Press(VK_RETURN);
        ASSERT_TRUE(Await([&] { return ListRows() == rowsAfter; }, "the entry added by Enter"));
        // The size box went off with the focus in it: the focus is on the folder button, for the next file, so
        // that a second Enter opens the file-open dialog and the list stays.
        ASSERT_TRUE(AwaitFocus(Control(MainControl::FindFileBtn), "the folder button after the add"));
        if (!secondEnter)
            return;
        test_keys::Press(VK_RETURN);
        Dialog open;
        ASSERT_TRUE(AwaitOpenDialog(open, "the file-open dialog from the second Enter"));
        test_keys::Press(VK_ESCAPE);
        ASSERT_TRUE(Await([&] { return !IsWindow(open.window) || !IsWindowVisible(open.window); },
                          "the file-open dialog to close"));
        EXPECT_EQ(ListRows(), rowsAfter) << "the list changed";
        EXPECT_TRUE(IsWindow(main_)) << "the second Enter closed the window";
    }

    // Ctrl+Tab until the page is shown.
    bool TurnTo(int page) {
        for (int presses = 0; presses < 4 && ActivePage() != page; ++presses) {
            const int before = ActivePage();
            test_keys::Chord({VK_CONTROL, VK_TAB});
            if (!Await([&] { return ActivePage() == (before + 1) % 4; }, "the next page after Ctrl+Tab"))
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
    {MainControl::JoinFileEdt, 1, ROLE_SYSTEM_TEXT, "Archivo:"},
    {MainControl::JoinFindBtn, 1, ROLE_SYSTEM_PUSHBUTTON, "Selecciona una de las partes, o su suma SHA-256"},
    {MainControl::JoinDestEdt, 1, ROLE_SYSTEM_TEXT, "Destino:"},
    {MainControl::JoinDestBtn, 1, ROLE_SYSTEM_PUSHBUTTON, "Elige la carpeta donde se escribe el archivo unido"},
    {MainControl::JoinBtn, 1, ROLE_SYSTEM_PUSHBUTTON, "Unir"},
    {MainControl::Memo3, 2, ROLE_SYSTEM_TEXT, "Ayuda"},
    {MainControl::Memo4, 3, ROLE_SYSTEM_TEXT, "Historia del programa."},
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
        // COM's identity: the object answers only for itself, so every interface it gives leads back to it.
        IUnknown* self = nullptr;
        ASSERT_EQ(object.get()->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&self)), S_OK);
        for (const IID& other : {IID_IOleWindow, IID_IEnumVARIANT}) {
            IUnknown* answer = nullptr;
            if (object.get()->QueryInterface(other, reinterpret_cast<void**>(&answer)) == S_OK && answer) {
                IUnknown* back = nullptr;
                EXPECT_EQ(answer->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&back)), S_OK);
                EXPECT_EQ(back, self) << "an interface of another object";
                if (back)
                    back->Release();
                answer->Release();
            }
        }
        self->Release();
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
    ASSERT_EQ(count, 4);
    const char* const tabs[] = {"Programa", "Unir", "Ayuda", "Historia"};
    for (long tab = 1; tab <= 4; ++tab) {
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

// A user with no pointer: the file picked through the open dialog, the part size typed, the entry added and the
// split started, the prompts answered; one run paused, resumed and stopped, another let finish; the pages turned
// with Ctrl+Tab; the written restorer run with Enter and left with Esc. Keys only, and only real ones.
TEST_F(KeyboardAndNames, AWholeRoadFromTheKeyboard) {
    ComScope com;
    TempDir stopped, finished, restore;
    // Made by setting its end, which costs no disk here; a run over it takes long enough to be paused and stopped
    // midway.
    const std::string big = stopped / "grande.bin";
    {
        HANDLE file = CreateFileW(winui::SystemPath(big).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        LARGE_INTEGER end;
        end.QuadPart = 3LL << 30;
        SetFilePointerEx(file, end, nullptr, FILE_BEGIN);
        SetEndOfFile(file);
        CloseHandle(file);
    }
    const Bytes small = Pattern(250001, 11);
    WriteBytes(finished / "informe.dat", small);

    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(AwaitFocus(Control(MainControl::Paginas), "the tab strip at start"));

    // The pages turn with Ctrl+Tab and Ctrl+Shift+Tab, round the end, also from inside a box.
    test_keys::Chord({VK_CONTROL, VK_TAB});
    EXPECT_TRUE(Await([&] { return ActivePage() == 1; }, "the join page"));
    test_keys::Chord({VK_CONTROL, VK_TAB});
    EXPECT_TRUE(Await([&] { return ActivePage() == 2; }, "the help page"));
    test_keys::Chord({VK_CONTROL, VK_TAB});
    EXPECT_TRUE(Await([&] { return ActivePage() == 3; }, "the history page"));
    test_keys::Chord({VK_CONTROL, VK_TAB});
    EXPECT_TRUE(Await([&] { return ActivePage() == 0; }, "the first page again"));
    EXPECT_TRUE(HasFocus(Control(MainControl::Paginas))) << "the focus stays on the strip";
    ASSERT_TRUE(TabTo(MainControl::FileEdt, 1)) << "Tab goes from the strip to the file box";
    test_keys::Chord({VK_CONTROL, VK_SHIFT, VK_TAB});
    EXPECT_TRUE(Await([&] { return ActivePage() == 3; }, "the history page from the file box"));
    EXPECT_TRUE(AwaitFocus(Control(MainControl::Memo4), "the history text"));
    test_keys::Chord({VK_CONTROL, VK_TAB});
    EXPECT_TRUE(Await([&] { return ActivePage() == 0; }, "the first page from the history text"));
    EXPECT_TRUE(AwaitFocus(Control(MainControl::FileEdt), "the first control of the page"));

    // The first run: stopped midway, after a pause and a resume.
    ASSERT_NO_FATAL_FAILURE(PickWithKeys(big));
    ASSERT_NO_FATAL_FAILURE(SizeAndAddWithKeys("104857600", 1));
    // From the folder button, Tab reaches the close button; from there it goes through both links and the tab
    // strip back to the page.
    ASSERT_TRUE(TabTo(MainControl::CloseBtn));
    for (MainControl next : {MainControl::MailLbl, MainControl::WebLbl, MainControl::Paginas, MainControl::FileEdt}) {
        test_keys::Press(VK_TAB);
        EXPECT_TRUE(AwaitFocus(Control(next), "the next stop of the Tab order"));
    }
    ASSERT_TRUE(TabTo(MainControl::SplitBtn));
    test_keys::Press(VK_SPACE);
    ASSERT_NO_FATAL_FAILURE(PartsBesideTheFile("grande.bin"));
    HWND progress = nullptr;
    ASSERT_TRUE(
        WaitUntil([&] { return (progress = FindProcessWindow(program_->Id(), "Fragmo.PartirFrm")) != nullptr; }));
    ASSERT_TRUE(WaitUntil([&] { return FocusedName(progress) == "Pausa"; }, kStep)) << FocusedName(progress);
    test_keys::Press(VK_SPACE);
    ASSERT_TRUE(WaitUntil([&] { return FocusedName(progress) == "Continuar"; }, kStep))
        << "Space did not pause: " << FocusedName(progress);
    // Paused, the run writes nothing more.
    auto written = [&] { return test_support::FolderNames(stopped.path()).size(); };
    Sleep(300);
    const size_t whilePaused = written();
    Sleep(700);
    EXPECT_EQ(written(), whilePaused) << "parts were written during the pause";
    test_keys::Press(VK_SPACE);
    ASSERT_TRUE(WaitUntil([&] { return FocusedName(progress) == "Pausa"; }, kStep)) << "Space did not resume";
    test_keys::Press(VK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return FocusedName(progress) == "Detener"; }, kStep)) << FocusedName(progress);
    test_keys::Press(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(progress) || !IsWindowVisible(progress); }, kStep))
        << "Enter on \"Detener\" did not end the run";
    // A part cut short by the stop is told in a box, answered with Enter.
    Sleep(500);
    Dialog told = ShownDialog(program_->Id());
    if (told.window && told.kind == DialogKind::MessageBox) {
        WaitUntil([&] { return GetForegroundWindow() == told.window; }, 5000);
        test_keys::Press(VK_RETURN);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(told.window); }, kStep)) << "Enter did not answer the box";
    }
    ASSERT_TRUE(Await([&] { return IsWindowEnabled(main_) && ListRows() == 0; }, "the main window after the stop"));
    std::vector<std::string> parts = test_support::FolderNames(stopped.path());
    EXPECT_LT(parts.size(), 31u) << "the run was not stopped midway";
    EXPECT_EQ(std::count(parts.begin(), parts.end(), "Restaurador de grande.bin.exe"), 0)
        << "a stopped run wrote the restorer";

    // The second run, let finish.
    ASSERT_NO_FATAL_FAILURE(PickWithKeys(finished / "informe.dat"));
    ASSERT_NO_FATAL_FAILURE(SizeAndAddWithKeys("60000", 1, true));
    ASSERT_TRUE(TabTo(MainControl::SplitBtn));
    test_keys::Press(VK_RETURN);
    ASSERT_NO_FATAL_FAILURE(PartsBesideTheFile("informe.dat"));
    ASSERT_TRUE(Await(
        [&] { return FindProcessWindow(program_->Id(), "Fragmo.PartirFrm") == nullptr && IsWindowEnabled(main_); },
        "the run to finish"));
    for (int part = 0; part < 5; ++part)
        ASSERT_TRUE(CopyFileW(winui::SystemPath(finished / ("informe.dat." + std::to_string(part))).c_str(),
                              winui::SystemPath(restore / ("informe.dat." + std::to_string(part))).c_str(), TRUE))
            << part;
    const std::string restorerName = "Restaurador de informe.dat.exe";
    ASSERT_TRUE(CopyFileW(winui::SystemPath(finished / restorerName).c_str(),
                          winui::SystemPath(restore / restorerName).c_str(), TRUE));

    // The restorer: Enter restores at once, Enter answers its box, Esc leaves it.
    {
        RestorerProcess restorer(winui::Widen(restore / restorerName), winui::Widen(restore.path()));
        ASSERT_NE(restorer.Window(), nullptr) << "no restorer window";
        ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == restorer.Window(); }, kStep))
            << "the restorer did not come to the front";
        ASSERT_TRUE(WaitUntil([&] { return FocusedName(restorer.Window()) == "Restaurar"; }, kStep));
        test_keys::Press(VK_RETURN);
        Box box = restorer.WaitForBox();
        ASSERT_NE(box.window, nullptr) << "Enter did not restore";
        EXPECT_EQ(box.text, "Archivo Restaurado\nSe ha comprobado que es idéntico al original.");
        ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == box.window; }, kStep));
        test_keys::Press(VK_RETURN);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box.window); })) << "Enter did not answer the box";
        EXPECT_TRUE(ReadBytes(restore / "informe.dat") == small) << "the rebuilt file differs from the original";
        ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == restorer.Window(); }, kStep));
        test_keys::Press(VK_ESCAPE);
        DWORD code = 1;
        ASSERT_TRUE(restorer.WaitForExit(code)) << "Esc did not end the restorer";
        EXPECT_EQ(code, 0u);
    }

    // The program closes by its button's accelerator.
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == main_; }, kStep));
    test_keys::Chord({VK_MENU, 'C'});
    DWORD code = 1;
    ASSERT_TRUE(program_->WaitForExit(code, kStep)) << "Alt+C did not close Fragmo XL";
    EXPECT_EQ(code, 0u);
    program_.reset();
}

} // namespace
