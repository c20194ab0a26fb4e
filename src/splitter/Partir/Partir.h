// The progress dialog: stands in front of the main window for one split run, starts the worker, shows its
// progress, lets the user pause, resume and stop it, and tidies up when the run has ended.
#pragma once

#include "splitter/Partir/PartirLayout.h"
#include "splitter/Partir/RunProgress.h"
#include "splitter/Thread/ThreadFragmo.h"
#include "winui/Bevel.h"
#include "winui/FlatButton.h"
#include "winui/Form.h"
#include "winui/Label.h"
#include "winui/ProgressBar.h"
#include "winui/Timer.h"

#include <functional>
#include <optional>
#include <string>

namespace winui {
class ListView;
}

class TPartirFrm : public winui::Form {
public:
    // Sets the text of a panel of the main window's status bar.
    using StatusTextSetter = std::function<void(int panel, const std::string& text)>;

    // mainWindow: the window the dialog is centred on at its first showing. archivosList: the batch list the
    // worker reads and the end of a run empties. The application must be initialised.
    TPartirFrm(winui::Window& mainWindow, winui::ListView& archivosList, StatusTextSetter setStatusText);
    ~TPartirFrm() override;

    // One run: shows the dialog modally until the run has ended, then, when the run failed or skipped a file
    // it could not open, tells the user in one box. Returns the modal result (IDCANCEL).
    int ShowModal() override;

    // What the next workers are started with (prompts answered by a script, probes); for tests.
    void SetWorkerOptions(SplitWorkerOptions options) { FWorkerOptions = std::move(options); }
    // Stops a run that is still on and takes messages until its end has been handled; for the program's end,
    // which must not come while the worker still reads the list and drives the bar. Nothing when no run is on.
    void EndRun();
    // Asks the run that is on to stop, as the stop button does; also in the moment before its worker starts,
    // which then stops at its first check point. Returns at once; the run ends through FTerminaThread.
    void StopRun();

    // The worker of the current run, or nullptr between runs and before the timer's tick.
    TThreadFragmo* Worker() const { return FWorker; }

    // What the run shows outside the dialog: the task bar button, the status bar's third panel, the titles.
    RunProgress& Progress() { return FRunProgress; }

    winui::ProgressBar PB1;
    winui::Timer Timer1;
    winui::Label Label1;
    winui::Bevel Bevel1;
    winui::FlatButton StopThreadBtn;
    winui::FlatButton ResumeThreadBtn;
    winui::FlatButton TerminateThreadBtn;

    // The dialog took over from another form of the application: arm the one-shot delay.
    void FormActivate();
    // The delay is over and the dialog has been drawn: start the worker.
    void Timer1Timer();
    // The worker's termination handler, on the UI thread, once per run.
    void FTerminaThread(TThreadFragmo& Sender);
    void StopThreadBtnClick();
    void ResumeThreadBtnClick();
    void TerminateThreadBtnClick();

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void CreateControls();
    winui::Window& WindowOf(PartirControl control);
    // Places every control again at the dialog's DPI.
    void LayOut();
    // The session ends, and the process may be ended as soon as this returns.
    void EndSession();
    // Pause or resume, whichever holds the shared place.
    winui::FlatButton& PauseOrResume();
    // The button to focus when the dialog is active again: the one that had the focus, if it still shows.
    HWND FocusTarget();
    void SwapPauseAndResume(winui::FlatButton& shown, winui::FlatButton& hidden);

    TThreadFragmo* FWorker = nullptr;
    winui::Window& FMainWindow;
    winui::ListView& FArchivosList;
    StatusTextSetter FSetStatusText;
    SplitWorkerOptions FWorkerOptions;
    bool FCentred = false;
    bool FStopAsked = false; // a stop came before the worker of this showing started
    HWND FLastFocus = nullptr;
    std::optional<SplitReport> FLastReport;
    RunProgress FRunProgress;
};
