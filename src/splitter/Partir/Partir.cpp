#include "splitter/Partir/Partir.h"

#include "splitter/JoinTexts.h"
#include "splitter/Messages.h"
#include "splitter/Partir/RunFailureText.h"
#include "winui/Application.h"
#include "winui/ListView.h"

#include <commctrl.h>

namespace {

constexpr UINT kStartDelayMs = 100;

// The status bar's panel where a run says where it stands.
constexpr int kStandingPanel = 2;

// The two texts the end of a run leaves in the status bar (not the main window's own counting texts).
constexpr char kNoFilesText[] = "Archivos a partir: \"0\"";
constexpr char kNoPartsText[] = "Se haran un total de \"0\" partes.";

// A join that made no file, or found it damaged, ends red on the task bar button; one stopped by the user does not.
bool JoinFailed(JoinEnd end) {
    return end != JoinEnd::Verified && end != JoinEnd::Unproven && end != JoinEnd::Stopped;
}

} // namespace

TPartirFrm::TPartirFrm(winui::Window& mainWindow, winui::ListView& archivosList, StatusTextSetter setStatusText)
    : Timer1(kStartDelayMs), FMainWindow(mainWindow), FArchivosList(archivosList),
      FSetStatusText(std::move(setStatusText)) {
    // No title bar, border or system menu; the title is never shown.
    CreateForm("Fragmo.PartirFrm", "PartirFrm", WS_POPUP | WS_CLIPCHILDREN, 0, kPartirClientWidth, kPartirClientHeight);
    SetColor(winui::Colour::Page);
    SetFont("MS Sans Serif", 8);
    CreateControls();

    Timer1.SetEnabled(false);
    Timer1.OnTimer = [this] { Timer1Timer(); };
    OnActivate = [this] { FormActivate(); };
    OnDpiChanged = [this] { LayOut(); };
    // The keyboard's close command still reaches a window without a title bar: while a run is on, it asks the
    // worker to stop, and the showing ends through FTerminaThread like every other end of a run.
    OnCloseQuery = [this] {
        StopRun();
        return false;
    };
    StopThreadBtn.OnClick = [this] { StopThreadBtnClick(); };
    ResumeThreadBtn.OnClick = [this] { ResumeThreadBtnClick(); };
    TerminateThreadBtn.OnClick = [this] { TerminateThreadBtnClick(); };
}

TPartirFrm::~TPartirFrm() = default;

winui::Window& TPartirFrm::WindowOf(PartirControl control) {
    switch (control) {
        case PartirControl::Bevel1:
            return Bevel1;
        case PartirControl::Label1:
            return Label1;
        case PartirControl::PB1:
            return PB1;
        case PartirControl::ResumeThreadBtn:
            return ResumeThreadBtn;
        case PartirControl::StopThreadBtn:
            return StopThreadBtn;
        case PartirControl::TerminateThreadBtn:
            break;
    }
    return TerminateThreadBtn;
}

void TPartirFrm::CreateControls() {
    for (const PartirLayoutRow* row = PartirLayoutBegin(); row != PartirLayoutEnd(); ++row) {
        const RECT bounds = PartirLayoutBounds(row->control, Dpi());
        const int left = bounds.left, top = bounds.top;
        const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
        switch (row->control) {
            case PartirControl::Bevel1:
                Bevel1.Create(hwnd(), left, top, width, height, winui::Bevel::Shape::Box, winui::Bevel::Style::Lowered);
                break;
            case PartirControl::Label1:
                Label1.Create(hwnd(), left, top, width, height, row->text);
                // As wide as its text in the font the system gives for the dialog's face.
                Label1.SetAutoSize(true);
                break;
            case PartirControl::PB1:
                PB1.Create(hwnd(), left, top, width, height);
                PB1.SetRange(0, 100);
                PB1.SetPosition(0);
                break;
            case PartirControl::ResumeThreadBtn:
            case PartirControl::StopThreadBtn:
            case PartirControl::TerminateThreadBtn: {
                auto& button = static_cast<winui::FlatButton&>(WindowOf(row->control));
                // A picture only; the action is its name and its tool tip. The covered resume button takes
                // the focus only once it shows.
                button.Create(hwnd(), left, top, width, height, "", row->control != PartirControl::ResumeThreadBtn);
                button.LoadGlyph(row->text);
                button.SetAccessibleName(row->action);
                button.SetHint(row->action);
                break;
            }
        }
        if (HWND created = WindowOf(row->control).hwnd())
            SetWindowPos(created, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void TPartirFrm::LayOut() {
    for (const PartirLayoutRow* row = PartirLayoutBegin(); row != PartirLayoutEnd(); ++row) {
        const RECT bounds = PartirLayoutBounds(row->control, Dpi());
        WindowOf(row->control)
            .SetBounds(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top);
    }
}

winui::FlatButton& TPartirFrm::PauseOrResume() {
    return IsWindowVisible(StopThreadBtn.hwnd()) ? StopThreadBtn : ResumeThreadBtn;
}

HWND TPartirFrm::FocusTarget() {
    const HWND buttons[] = {StopThreadBtn.hwnd(), ResumeThreadBtn.hwnd(), TerminateThreadBtn.hwnd()};
    for (HWND button : buttons)
        if (FLastFocus && button == FLastFocus && IsWindowVisible(button))
            return button;
    return PauseOrResume().hwnd();
}

int TPartirFrm::ShowModal() {
    FJoinRun.reset();
    return ShowRun();
}

int TPartirFrm::ShowJoinModal(JoinSet set, std::string destination) {
    FJoinRun = JoinRun{std::move(set), std::move(destination)};
    const int result = ShowRun();
    FJoinRun.reset();
    return result;
}

winui::Thread* TPartirFrm::RunningWorker() const {
    if (FWorker)
        return FWorker;
    return FJoinWorker;
}

int TPartirFrm::ShowRun() {
    FLastReport.reset();
    FLastJoin.reset();
    FStopAsked = false;
    // Every showing opens with the focus on pause or resume, whichever shows.
    FLastFocus = nullptr;
    int result = winui::Form::ShowModal();
    if (FLastReport) {
        std::string text = RunFailureText(*FLastReport);
        FLastReport.reset();
        if (!text.empty())
            ShowMessageText(text, MB_OK | MB_ICONEXCLAMATION);
    }
    if (FLastJoin) {
        const JoinEnd end = FLastJoin->end;
        const std::string text = JoinResultText(*FLastJoin);
        FLastJoin.reset();
        const UINT icon = end == JoinEnd::Verified || end == JoinEnd::Stopped ? MB_ICONINFORMATION
                          : end == JoinEnd::Damaged                           ? MB_ICONERROR
                                                                              : MB_ICONEXCLAMATION;
        ShowMessageText(text, MB_OK | icon);
    }
    // A failure stays red on the task bar button while its box is up.
    FRunProgress.Close();
    return result;
}

void TPartirFrm::FormActivate() {
    // Without a timer the worker starts at once rather than never, which would leave the showing with no end.
    if (!Timer1.SetEnabled(true))
        Timer1Timer();
}

void TPartirFrm::Timer1Timer() {
    Timer1.SetEnabled(false);
    if (RunningWorker())
        return;
    // The application's hidden window owns the task bar button and gives its title to the button and to Alt+Tab.
    RunProgress::Outlets outlets;
    outlets.button =
        winui::Application::Instance().Handle() ? winui::Application::Instance().Handle() : FMainWindow.hwnd();
    outlets.titled = {winui::Application::Instance().Handle(), FMainWindow.hwnd()};
    outlets.setPanel = [this](const std::string& text) {
        if (FSetStatusText)
            FSetStatusText(kStandingPanel, text);
    };
    FRunProgress.Begin(std::move(outlets));
    auto show = [this](const winui::JobStanding& standing) { FRunProgress.Show(standing); };
    if (FJoinRun) {
        JoinWorkerOptions options = FJoinOptions;
        options.stopAsked = FStopAsked;
        options.standing = show;
        FJoinWorker = StartJoinWorker(
            FJoinRun->set, FJoinRun->destination, PB1, [this](TJoinThread& sender) { FTerminaJoin(sender); },
            std::move(options));
        return;
    }
    SplitWorkerOptions options = FWorkerOptions;
    options.stopAsked = FStopAsked;
    options.standing = show;
    TThreadFragmo* worker = StartSplitWorker(
        FArchivosList, PB1, [this](TThreadFragmo& sender) { FTerminaThread(sender); }, std::move(options));
    // nullptr: the worker could not start and has ended already, its handler run; there is nothing to keep.
    if (worker)
        FWorker = worker;
}

void TPartirFrm::StopRun() {
    if (winui::Thread* worker = RunningWorker())
        worker->Terminate();
    else if (IsModal())
        FStopAsked = true;
}

void TPartirFrm::EndSession() {
    // A worker that waits on its prompt holds nothing open, and cannot end while that prompt is up below this
    // on the UI thread's stack: waiting for it would hang the session's end. It is asked to stop, and whatever
    // the prompt answers then, it ends without touching its entry.
    if (FWorker && FWorker->Prompting()) {
        FWorker->Terminate();
        return;
    }
    EndRun();
}

void TPartirFrm::EndRun() {
    if (!RunningWorker())
        return;
    RunningWorker()->Terminate();
    // The worker's end comes through the message queue; a quit message met on the way is put back afterwards.
    bool quit = false;
    WPARAM quitCode = 0;
    while (RunningWorker()) {
        MSG msg;
        while (RunningWorker() && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit = true;
                quitCode = msg.wParam;
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (RunningWorker())
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    FRunProgress.Close();
    if (quit)
        PostQuitMessage(static_cast<int>(quitCode));
}

void TPartirFrm::FTerminaThread(TThreadFragmo& Sender) {
    FWorker = nullptr;
    FLastReport = Sender.Report();
    FArchivosList.Clear();
    if (FSetStatusText) {
        FSetStatusText(0, kNoFilesText);
        FSetStatusText(1, kNoPartsText);
    }
    FRunProgress.End(FLastReport->end == SplitEnd::Failed);
    // Ends the showing. A run ended by the program's end has no showing left, and the dialog stays until then.
    if (IsModal())
        Close();
}

void TPartirFrm::FTerminaJoin(TJoinThread& Sender) {
    FJoinWorker = nullptr;
    FLastJoin = Sender.Result();
    FRunProgress.End(JoinFailed(FLastJoin->end));
    if (IsModal())
        Close();
}

void TPartirFrm::StopThreadBtnClick() {
    if (!RunningWorker())
        return;
    RunningWorker()->RequestPause();
    FRunProgress.SetPaused(true);
    SwapPauseAndResume(ResumeThreadBtn, StopThreadBtn);
}

void TPartirFrm::ResumeThreadBtnClick() {
    if (!RunningWorker())
        return;
    RunningWorker()->RequestResume();
    FRunProgress.SetPaused(false);
    SwapPauseAndResume(StopThreadBtn, ResumeThreadBtn);
}

void TPartirFrm::SwapPauseAndResume(winui::FlatButton& shown, winui::FlatButton& hidden) {
    // The focus goes with the place: a hidden button would leave the dialog without one.
    const bool hadFocus = GetFocus() == hidden.hwnd();
    shown.SetVisible(true);
    shown.SetTabStop(true);
    if (hadFocus)
        SetFocus(shown.hwnd());
    hidden.SetVisible(false);
    hidden.SetTabStop(false);
}

void TPartirFrm::TerminateThreadBtnClick() {
    if (!RunningWorker())
        return;
    RunningWorker()->Terminate();
}

LRESULT TPartirFrm::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The session ends (log-off, shut-down) and the process may be ended once this returns: the run stops
    // first, so that only whole parts are left.
    if (msg == WM_ENDSESSION) {
        if (wParam)
            EndSession();
        return 0;
    }
    // Esc does what a close request does: it stops the run.
    if (msg == WM_COMMAND && LOWORD(wParam) == IDCANCEL && HIWORD(wParam) == 0) {
        TerminateThreadBtnClick();
        return 0;
    }
    // The focus leaves with the dialog (the worker's prompts) and comes back to the same button.
    if (msg == WM_ACTIVATE) {
        if (LOWORD(wParam) == WA_INACTIVE) {
            FLastFocus = GetFocus();
            return winui::Form::HandleMessage(msg, wParam, lParam);
        }
        LRESULT result = winui::Form::HandleMessage(msg, wParam, lParam);
        if (!HIWORD(wParam))
            SetFocus(FocusTarget());
        return result;
    }
    // Centred on the main window just before the first showing; later showings keep the place.
    if (msg == WM_SHOWWINDOW && wParam && !FCentred && FMainWindow.hwnd()) {
        FCentred = true;
        CenterOn(FMainWindow.hwnd());
    }
    return winui::Form::HandleMessage(msg, wParam, lParam);
}
