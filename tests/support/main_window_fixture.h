// A fresh main window for each test, shown, with a script that answers its dialogs, and the steps a user takes
// in it: picking through the open dialog, typing a size, choosing a unit or a preset, clicking Add.
#pragma once

#include <gtest/gtest.h>

#include "main_window_driver.h"
#include "splitter/Main/Main.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace main_test {

struct Commands {
    bool add, combo, bytes, kb, mg, clear, split;
    bool operator==(const Commands&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Commands& c) {
    return out << "add " << c.add << " combo " << c.combo << " units " << c.bytes << c.kb << c.mg << " clear "
               << c.clear << " split " << c.split;
}

inline bool operator==(const SeenBox& a, const SeenBox& b) {
    return a.text == b.text && a.flags == b.flags;
}

inline std::ostream& operator<<(std::ostream& out, const SeenBox& box) {
    return out << "box " << box.flags << " \"" << box.text << "\"";
}

class MainWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { winui::Application::Instance().Initialize(); }

    void SetUp() override {
        form = std::make_unique<TMainForm>();
        form->SetPartirFrm([this] { ++splitDialogs; });
        form->Show();
        script = std::make_unique<DialogScript>(GetCurrentThreadId());
        Settle();
    }
    void TearDown() override {
        for (const std::string& text : script->BoxTexts())
            EXPECT_NE(text.rfind("unexpected", 0), 0u) << text;
        script->Stop();
        form.reset();
    }

    Commands State() const {
        return {form->AddBtn.Enabled(),       form->ComboBox1.Enabled(),    form->RadioButton1.Enabled(),
                form->RadioButton2.Enabled(), form->RadioButton3.Enabled(), form->ClearListBtn.Enabled(),
                form->SplitBtn.Enabled()};
    }

    // Picks a file through the open dialog with the picking button; answers boxes that follow with `answers`.
    void Pick(const std::string& path, std::vector<int> answers = {}) {
        script->Open(path);
        for (int answer : answers)
            script->Box(answer);
        test_input::MessageClick(form->FindFileBtn.hwnd());
        ASSERT_TRUE(test_support::PumpUntil([&] { return script->AllDone(); }));
        Settle();
    }
    void TypeSize(const std::string& text) {
        form->ComboBox1.SetText("");
        Type(form->ComboBox1.EditHandle(), text);
    }
    void Add(std::vector<int> answers = {}) {
        for (int answer : answers)
            script->Box(answer);
        test_input::MessageClick(form->AddBtn.hwnd());
        ASSERT_TRUE(test_support::PumpUntil([&] { return script->AllDone(); }));
        Settle();
    }
    void ChooseUnit(winui::RadioButton& unit) {
        bool enabled = unit.Enabled();
        unit.SetEnabled(true);
        SendMessageW(unit.hwnd(), BM_CLICK, 0, 0);
        unit.SetEnabled(enabled);
        Settle();
    }
    std::string Panel(int i) const { return form->StatusBar1.PanelText(i); }
    // Selects a preset as a user does from the list: the selection changes and the box tells its parent.
    void ChoosePreset(int index) {
        SendMessageW(form->ComboBox1.hwnd(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessageW(GetParent(form->ComboBox1.hwnd()), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(form->ComboBox1.hwnd()));
        Settle();
    }
    // The box answered last, or an empty one.
    SeenBox LastBox() {
        std::vector<SeenBox> boxes = script->Boxes();
        return boxes.empty() ? SeenBox{} : boxes.back();
    }

    test_support::TempDir dir;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<DialogScript> script;
    int splitDialogs = 0;
};

} // namespace main_test
