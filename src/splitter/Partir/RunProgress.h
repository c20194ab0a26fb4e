// What a long run shows outside its dialog, which feeds it: the progress on the task bar button, where the run
// stands in a status panel ("Archivo 2 de 5 · 1,2 GB de 4,7 GB · 180 MB/s · quedan 2 min"), the percentage in
// front of the titles, and a flash of the button when the run ends while the user is elsewhere. It knows nothing
// of what the run does; everything here happens on the UI thread.
#pragma once

#include "splitter/Partir/RunEstimate.h"
#include "winui/ProgressBar.h"
#include "winui/TaskbarProgress.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class RunProgress {
public:
    // The status panel and the titles change at most this often while the run goes on.
    static constexpr uint64_t kShowIntervalMs = 500;

    struct Outlets {
        HWND button = nullptr;                            // the window whose task bar button shows the progress
        std::vector<HWND> titled;                         // the windows whose titles carry the percentage
        std::function<void(const std::string&)> setPanel; // the status panel's text
    };
    // What the outside world is read through; tests put their own in place.
    struct Seams {
        winui::TaskbarButton* taskbar = &winui::SystemTaskbarButton();
        std::function<uint64_t()> clockMs = [] { return GetTickCount64(); };
        std::function<bool()> highContrast = winui::HighContrastOn;
        std::function<bool()> inForeground = winui::ProgramInForeground;
    };

    void SetSeams(Seams seams) { seams_ = std::move(seams); }

    // A run begins.
    void Begin(Outlets outlets);
    // Where the run stands now; shown at once the first time, then at most once per kShowIntervalMs.
    void Show(const winui::JobStanding& standing);
    void SetPaused(bool paused);
    // The run has ended: the panel and the titles lose what it showed; the button shows the error, or nothing;
    // and, when the user is in another program, it flashes.
    void End(bool failed);
    // The dialog has gone: the button shows nothing any more.
    void Close();

    bool Running() const { return running_; }

private:
    void Present(bool stateChanged);
    void SetTitles(const std::string& prefix);
    bool ShowsOnButton() const;

    Seams seams_;
    Outlets outlets_;
    RunEstimate estimate_;
    winui::JobStanding standing_;
    std::string prefix_; // what the titles carry in front now
    uint64_t lastShownMs_ = 0;
    bool shownOnce_ = false;
    bool running_ = false;
    bool onButton_ = false; // the button shows a state other than none
};
