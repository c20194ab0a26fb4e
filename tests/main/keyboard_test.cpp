// The main window from the keyboard, in the test's process: real keys through SendInput, the window's own loop
// with its dialog keys. The Tab order with its stops at the tab strip and the links, a link opened by Enter and
// by Space with its focus frame, and the focus handed on by a control that goes off while it has it.
#include <gtest/gtest.h>

#include "key_input.h"
#include "main_window_fixture.h"
#include "mouse_input.h"

#include <string>
#include <vector>

namespace {

using main_test::MainWindowTest;
using main_test::Settle;
using test_support::PumpUntil;

class MainKeys : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        SetForegroundWindow(form->hwnd());
        ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == form->hwnd(); }, 5000));
    }

    bool Focused(HWND control) {
        return PumpUntil([&] { return GetFocus() == control || IsChild(control, GetFocus()); }, 3000);
    }

    void Key(std::initializer_list<WORD> keys) {
        test_keys::Chord(keys);
        Settle();
    }
};

TEST_F(MainKeys, TabWalksTheStripThePageAndTheLinksBothWays) {
    // Nothing picked yet: the commands, the size box and the units are off and passed over.
    const std::vector<std::pair<std::string, HWND>> order = {
        {"strip", form->Paginas.hwnd()},     {"file", form->FileEdt.hwnd()},   {"folder", form->FindFileBtn.hwnd()},
        {"list", form->ArchivosList.hwnd()}, {"close", form->CloseBtn.hwnd()}, {"mail", form->MailLbl.hwnd()},
        {"web", form->WebLbl.hwnd()}};
    ASSERT_TRUE(Focused(form->Paginas.hwnd()));
    for (size_t i = 1; i <= order.size(); ++i) {
        Key({VK_TAB});
        const auto& [name, window] = order[i % order.size()];
        EXPECT_TRUE(Focused(window)) << "Tab did not reach " << name;
    }
    for (size_t i = order.size(); i-- > 0;) {
        Key({VK_SHIFT, VK_TAB});
        const auto& [name, window] = order[i];
        EXPECT_TRUE(Focused(window)) << "Shift+Tab did not reach " << name;
    }
    // On the "Unir" page the strip leads to its file box, its folder button and the destination; the
    // destination's button and "Unir" wait for a set and are passed over.
    Key({VK_CONTROL, VK_TAB});
    EXPECT_EQ(form->Paginas.ActiveTab(), TMainForm::kUnirPage);
    Key({VK_TAB});
    EXPECT_TRUE(Focused(form->JoinFileEdt.hwnd()));
    Key({VK_TAB});
    EXPECT_TRUE(Focused(form->JoinFindBtn.hwnd()));
    Key({VK_TAB});
    EXPECT_TRUE(Focused(form->JoinDestEdt.hwnd()));
    Key({VK_TAB});
    EXPECT_TRUE(Focused(form->MailLbl.hwnd())) << "Tab leaves the page for the links";
    // On another page the strip leads to that page's text.
    Key({VK_CONTROL, VK_TAB});
    EXPECT_EQ(form->Paginas.ActiveTab(), TMainForm::kAyudaPage);
    SetFocus(form->Paginas.hwnd());
    Key({VK_TAB});
    EXPECT_TRUE(Focused(form->Memo3.hwnd()));
    Key({VK_TAB});
    EXPECT_TRUE(Focused(form->MailLbl.hwnd())) << "Tab leaves the help text for the links";
}

TEST_F(MainKeys, ALinkOpensOnEnterAndOnSpaceAndShowsItsFocus) {
    int opened = 0;
    form->MailLbl.OnClick = [&] { ++opened; };
    HWND mail = form->MailLbl.hwnd();
    RECT client;
    GetClientRect(mail, &client);
    // The frame is dotted: one of the first two pixels of its top edge changes with the focus.
    auto edge = [&] { return std::vector<COLORREF>{test_input::PixelAt(mail, 0, 0), test_input::PixelAt(mail, 1, 0)}; };
    const std::vector<COLORREF> unfocused = edge();
    for (int i = 0; i < 16 && GetFocus() != mail; ++i)
        Key({VK_TAB});
    ASSERT_TRUE(Focused(mail));
    Settle(100);
    EXPECT_NE(edge(), unfocused) << "no focus frame on the focused link";
    Key({VK_RETURN});
    EXPECT_EQ(opened, 1) << "Enter";
    Key({VK_SPACE});
    EXPECT_EQ(opened, 2) << "Space";
    Key({VK_TAB});
    Settle(100);
    EXPECT_EQ(edge(), unfocused) << "the focus frame stays after the focus left";
}

TEST_F(MainKeys, AControlTurnedOffWithTheFocusHandsItToTheNextOne) {
    form->FileEdt.SetText(main_test::MakeFile(dir, "a.bin", 3000));
    Settle();
    ASSERT_TRUE(form->ComboBox1.Enabled());
    SetFocus(form->ComboBox1.hwnd());
    ASSERT_TRUE(Focused(form->ComboBox1.hwnd()));
    // The size box and the units go off together: the focus goes past all of them, to the close button.
    for (winui::Window* control : std::initializer_list<winui::Window*>{&form->ComboBox1, &form->RadioButton1,
                                                                        &form->RadioButton2, &form->RadioButton3})
        control->SetEnabled(false);
    EXPECT_TRUE(Focused(form->CloseBtn.hwnd()));
    EXPECT_TRUE(form->RadioButton1.Checked()) << "the hand-off chose no unit";
    // A control going off without the focus leaves it where it is.
    form->FindFileBtn.SetEnabled(false);
    Settle();
    EXPECT_TRUE(Focused(form->CloseBtn.hwnd()));
    Key({VK_TAB});
    EXPECT_TRUE(Focused(form->MailLbl.hwnd())) << "Tab goes on from there";
}

// After an entry is added, by Enter in the size box or by a click on "Añadir", the keyboard is on the folder
// button, where the next file is picked: a second Enter picks, and never reaches "Cerrar" to close the window
// and lose the list.
TEST_F(MainKeys, AfterAnAddTheFocusIsOnTheFolderButton) {
    int picks = 0;
    form->FindFileBtn.OnClick = [&] { ++picks; };
    for (const bool byEnter : {true, false}) {
        SCOPED_TRACE(byEnter ? "Enter in the size box" : "a click on Añadir");
        form->FileEdt.SetText(main_test::MakeFile(dir, byEnter ? "a.bin" : "b.bin", 3000));
        Settle();
        ASSERT_TRUE(form->ComboBox1.Enabled());
        SetFocus(form->ComboBox1.EditHandle());
        ASSERT_TRUE(Focused(form->ComboBox1.hwnd()));
        for (WORD digit : {'1', '0', '0', '0'})
            Key({digit});
        ASSERT_EQ(form->ComboBox1.Text(), "1000");
        const int rows = form->ArchivosList.RowCount();
        if (byEnter)
            Key({VK_RETURN});
        else
            test_input::ClickCentre(form->AddBtn.hwnd());
        ASSERT_TRUE(PumpUntil([&] { return form->ArchivosList.RowCount() == rows + 1; }, 3000));
        Settle();
        EXPECT_TRUE(Focused(form->FindFileBtn.hwnd()));
        EXPECT_NE(GetFocus(), form->CloseBtn.hwnd());
        const int before = picks;
        Key({VK_RETURN});
        EXPECT_TRUE(PumpUntil([&] { return picks == before + 1; }, 3000)) << "the second Enter picked nothing";
        ASSERT_TRUE(IsWindow(form->hwnd())) << "the second Enter closed the window";
        EXPECT_EQ(form->ArchivosList.RowCount(), rows + 1);
    }
}

} // namespace
