#include "winui/Application.h"

#include "winui/Form.h"
#include "winui/ModalScope.h"
#include "winui/Utf8.h"

#include <commctrl.h>
#include <shellapi.h>

namespace winui {

std::vector<std::string> CommandLineArguments() {
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!words)
        return arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(Narrow(words[i]));
    LocalFree(words);
    return arguments;
}

namespace {
// A window of the application that was minimised by itself (not with the application) comes back too.
BOOL CALLBACK RestoreIfMinimised(HWND hwnd, LPARAM owner) {
    if (GetWindow(hwnd, GW_OWNER) == reinterpret_cast<HWND>(owner) && IsWindowVisible(hwnd) && IsIconic(hwnd))
        ShowWindow(hwnd, SW_RESTORE);
    return TRUE;
}
} // namespace

// Zero-sized window that carries the task bar entry and owns the forms; minimising it hides them all.
class Application::HiddenWindow : public CustomWindow {
public:
    bool Create(const std::string& title) {
        return CreateCustom("winui.Application", 0, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, title,
                            GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr);
    }

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        switch (msg) {
            case WM_ACTIVATE:
                // Clicking the task bar entry activates this window: hand the activation to the last form.
                if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
                    Application::Instance().ActivateLastWindow();
                return 0;
            case WM_ACTIVATEAPP:
                // The user is back in the program, through whichever of its windows: the task bar button's
                // call for attention, if any, has been answered.
                if (wParam) {
                    FLASHWINFO flash{sizeof flash, hwnd(), FLASHW_STOP, 0, 0};
                    FlashWindowEx(&flash);
                }
                return CustomWindow::HandleMessage(msg, wParam, lParam);
            case WM_SYSCOMMAND:
                // The task bar's entry minimises and restores the whole application, also while a modal window
                // keeps this one disabled (the default handling ignores a disabled window).
                switch (wParam & 0xFFF0) {
                    case SC_MINIMIZE:
                        Application::Instance().Minimize();
                        return 0;
                    case SC_RESTORE:
                        Application::Instance().Restore();
                        return 0;
                    default:
                        break;
                }
                return CustomWindow::HandleMessage(msg, wParam, lParam);
            case WM_CLOSE:
                // Closing the application is a close request to its main form, which may refuse it or put it
                // off (a modal showing below it on the stack must end first).
                if (Form* main = Application::Instance().MainForm())
                    SendMessageW(main->hwnd(), WM_CLOSE, 0, 0);
                return 0;
            default:
                return CustomWindow::HandleMessage(msg, wParam, lParam);
        }
    }
};

Application& Application::Instance() {
    static Application instance;
    return instance;
}

void Application::Initialize() {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&icc);
    if (!window_) {
        static HiddenWindow window;
        window.Create(title_);
        window_ = &window;
    }
}

void Application::SetTitle(const std::string& title) {
    title_ = title;
    if (window_ && window_->hwnd())
        window_->SetText(title);
}

HWND Application::Handle() const {
    return window_ ? window_->hwnd() : nullptr;
}

int Application::Run(Form& mainForm) {
    mainForm_ = &mainForm;
    if (Handle())
        ShowWindow(Handle(), SW_SHOWNOACTIVATE);
    mainForm.Show();
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!PreTranslate(msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    mainForm_ = nullptr;
    return static_cast<int>(msg.wParam);
}

void Application::Minimize() {
    HWND app = Handle();
    if (!app || IsIconic(app))
        return;
    // The owned windows go with their owner and are marked to come back with it.
    ShowOwnedPopups(app, FALSE);
    ShowWindow(app, SW_MINIMIZE);
}

void Application::Restore() {
    HWND app = Handle();
    if (!app)
        return;
    if (IsIconic(app))
        ShowWindow(app, SW_RESTORE);
    ShowOwnedPopups(app, TRUE);
    EnumThreadWindows(GetCurrentThreadId(), RestoreIfMinimised, reinterpret_cast<LPARAM>(app));
    ActivateLastWindow();
}

void Application::ActivateLastWindow() {
    HWND app = Handle();
    if (!app)
        return;
    // The last active of the windows it owns: a form, or a box or dialog in front of one.
    HWND last = GetLastActivePopup(app);
    if (last == app || !IsWindowVisible(last) || !IsWindowEnabled(last))
        last = activeForm_ ? activeForm_->hwnd() : nullptr;
    if (!last || !IsWindowVisible(last) || !IsWindowEnabled(last))
        return;
    SetForegroundWindow(last);
    SetActiveWindow(last);
}

int Application::ShowMessageBox(const std::string& text, const std::string& caption, UINT flags) {
    ModalScope scope;
    int answer = MessageBoxW(Handle(), Widen(text).c_str(), Widen(caption).c_str(), flags);
    scope.Release();
    return answer;
}

bool Application::NoteActivated(Form& form) {
    if (activeForm_ == &form)
        return false;
    activeForm_ = &form;
    return true;
}

void Application::NoteGone(Form& form) {
    if (activeForm_ == &form)
        activeForm_ = nullptr;
    if (mainForm_ == &form)
        PostQuitMessage(0);
}

bool Application::PreTranslate(MSG& msg) {
    HWND active = GetActiveWindow();
    auto* form = dynamic_cast<Form*>(Window::FromHandle(active));
    return form && form->PreTranslateMessage(msg);
}

} // namespace winui
