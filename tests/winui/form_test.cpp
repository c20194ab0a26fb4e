// Forms shown modally: the other windows are out of reach during the showing, and the activation event runs
// only when the form takes over from another form of the application.
#include <gtest/gtest.h>

#include "winui/Application.h"
#include "winui/Form.h"

#include <memory>

namespace {

class TestForm : public winui::Form {
public:
    explicit TestForm(const char* caption) {
        CreateForm("winui.TestForm", caption, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 200, 100);
    }
};

// Runs `step` from the modal loop after `ms`, once.
struct LaterStep {
    static inline std::function<void()> step;
    static void CALLBACK Fire(HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        auto run = std::move(step);
        step = nullptr;
        if (run)
            run();
    }
    static void After(UINT ms, std::function<void()> fn) {
        step = std::move(fn);
        SetTimer(nullptr, 0, ms, Fire);
    }
};

class FormTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { winui::Application::Instance().Initialize(); }
};

TEST_F(FormTest, ModalShowingDisablesTheOtherFormsUntilClosed) {
    TestForm main("main"), dialog("dialog");
    main.Show();
    bool mainEnabledDuring = true, dialogVisibleDuring = false;
    LaterStep::After(50, [&] {
        mainEnabledDuring = IsWindowEnabled(main.hwnd()) != FALSE;
        dialogVisibleDuring = IsWindowVisible(dialog.hwnd()) != FALSE;
        dialog.Close();
    });
    EXPECT_EQ(dialog.ShowModal(), IDCANCEL);
    EXPECT_FALSE(mainEnabledDuring);
    EXPECT_TRUE(dialogVisibleDuring);
    EXPECT_TRUE(IsWindowEnabled(main.hwnd()));
    EXPECT_FALSE(IsWindowVisible(dialog.hwnd()));
}

TEST_F(FormTest, ActivationEventRunsOncePerShowingAlsoAfterABox) {
    TestForm main("main"), dialog("dialog");
    int activations = 0;
    dialog.OnActivate = [&] { ++activations; };
    main.Show();
    for (int showing = 1; showing <= 2; ++showing) {
        LaterStep::After(50, [&] {
            // A box takes the activation away and gives it back: no second activation event.
            LaterStep::After(100, [] {
                HWND box = FindWindowW(L"#32770", L"box");
                if (box)
                    PostMessageW(box, WM_COMMAND, IDOK, 0);
            });
            winui::Application::Instance().ShowMessageBox("text", "box", MB_OK);
            EXPECT_TRUE(IsWindowEnabled(dialog.hwnd())) << "the box gives the dialog back";
            dialog.Close();
        });
        dialog.ShowModal();
        EXPECT_EQ(activations, showing);
    }
}

TEST_F(FormTest, CloseQueryCanRefuseACloseRequest) {
    TestForm main("main"), dialog("dialog");
    main.Show();
    int asked = 0;
    dialog.OnCloseQuery = [&] { return ++asked > 1; };
    LaterStep::After(50, [&] {
        SendMessageW(dialog.hwnd(), WM_CLOSE, 0, 0);
        EXPECT_TRUE(IsWindowVisible(dialog.hwnd())) << "the first request is refused";
        SendMessageW(dialog.hwnd(), WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(dialog.ShowModal(), IDCANCEL);
    EXPECT_EQ(asked, 2);
}

// The DPI a form notes on its window is taken off before the window is gone, like every property of it.
struct PropertyWatch {
    static inline WNDPROC original = nullptr;
    static inline bool notedWhileShown = false, leftAtTheEnd = true;
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        LRESULT result = CallWindowProcW(original, hwnd, msg, wParam, lParam);
        if (msg == WM_NCDESTROY)
            leftAtTheEnd = GetPropW(hwnd, L"winui.dpi") != nullptr;
        return result;
    }
};

TEST_F(FormTest, TheNotedDpiGoesBeforeTheWindow) {
    auto form = std::make_unique<TestForm>("dpi");
    form->Show();
    PropertyWatch::notedWhileShown = GetPropW(form->hwnd(), L"winui.dpi") != nullptr;
    PropertyWatch::original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(form->hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PropertyWatch::Proc)));
    form->Close();
    EXPECT_TRUE(PropertyWatch::notedWhileShown);
    EXPECT_FALSE(PropertyWatch::leftAtTheEnd);
    form.reset();
}

} // namespace
