/*
 * Shows a run's progress outside the dialog: the status-bar panel, a percentage prefix on the
 * listed windows' titles, and the task-bar button's state and value. All of it comes from the
 * latest standing and the RunEstimate that standing feeds. Begin resets everything and starts the
 * estimate. Show samples every standing but redraws only once per kShowIntervalMs, while SetPaused
 * switches the estimate and redraws at once. End clears the panel and titles and leaves either an
 * error bar or nothing on the button. Close takes off whatever is still shown, and the clock, task
 * bar and foreground and contrast checks come through seams_.
 */
#include "splitter/Partir/RunProgress.h"

#include "splitter/Partir/RunStatusText.h"
#include "winui/Utf8.h"

namespace {

std::string TitleOf(HWND window) {
    const int length = GetWindowTextLengthW(window);
    // The extra character leaves room for the terminating null. The string is then cut to the
    // count GetWindowTextW returns, which is 0 when the call fails.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return winui::Narrow(text);
}

} // namespace

bool RunProgress::ShowsOnButton() const {
    // Windows asks that progress be left off the button in high contrast.
    return outlets_.button && seams_.taskbar && !seams_.highContrast();
}

void RunProgress::Begin(Outlets outlets) {
    // Ends any run still on and clears its button state, so nothing of an earlier run stays shown.
    Close();
    outlets_ = std::move(outlets);
    running_ = true;
    shownOnce_ = false;
    standing_ = winui::JobStanding{};
    prefix_.clear();
    estimate_.Start(seams_.clockMs(), 0);
}

void RunProgress::Show(const winui::JobStanding& standing) {
    if (!running_)
        return;
    const uint64_t now = seams_.clockMs();
    standing_ = standing;
    estimate_.Sample(now, standing.done, standing.total);
    // The first standing always shows. Later ones show only once kShowIntervalMs has passed since
    // the last drawing, though each one is sampled.
    if (!shownOnce_ || now - lastShownMs_ >= kShowIntervalMs)
        Present(false);
}

void RunProgress::SetPaused(bool paused) {
    if (!running_ || paused == estimate_.Paused())
        return;
    if (paused)
        estimate_.Pause(seams_.clockMs());
    else
        estimate_.Resume(seams_.clockMs());
    Present(true);
}

void RunProgress::Present(bool stateChanged) {
    lastShownMs_ = seams_.clockMs();
    const bool first = !shownOnce_;
    shownOnce_ = true;
    RunStanding text{standing_.step, standing_.steps, standing_.done, standing_.total, std::nullopt, std::nullopt};
    // While paused, rate and time left stay empty, so the panel shows counts only.
    if (!estimate_.Paused()) {
        text.bytesPerSecond = estimate_.BytesPerSecond();
        text.secondsLeft = estimate_.SecondsLeft();
    }
    SetTitles(RunTitlePrefix(RunPercent(standing_.done, standing_.total)));
    if (outlets_.setPanel)
        outlets_.setPanel(RunStatusText(text));
    if (ShowsOnButton()) {
        // The state is sent only when it may differ from the button's: on the first drawing, after
        // a pause or resume, or after the button was cleared.
        if (first || stateChanged || !onButton_)
            seams_.taskbar->SetState(outlets_.button, estimate_.Paused() ? winui::TaskbarButton::State::Paused
                                                                         : winui::TaskbarButton::State::Normal);
        onButton_ = true;
        // With no total known, the value is left as it was.
        if (standing_.total > 0)
            seams_.taskbar->SetValue(outlets_.button, static_cast<uint64_t>(standing_.done),
                                     static_cast<uint64_t>(standing_.total));
    } else if (onButton_) {
        // Progress stopped being allowed on the button mid-run, for example because high contrast
        // came on, so the button is cleared once.
        seams_.taskbar->SetState(outlets_.button, winui::TaskbarButton::State::None);
        onButton_ = false;
    }
}

void RunProgress::SetTitles(const std::string& prefix) {
    if (prefix == prefix_)
        return;
    for (HWND window : outlets_.titled) {
        if (!IsWindow(window))
            continue;
        // The window may have set its own title since (a change of scale): only the prefix is replaced.
        std::string title = TitleOf(window);
        // Only a title that still starts with the old prefix loses it. The new prefix, possibly
        // empty, then goes before what remains.
        if (!prefix_.empty() && title.compare(0, prefix_.size(), prefix_) == 0)
            title.erase(0, prefix_.size());
        SetWindowTextW(window, winui::Widen(prefix + title).c_str());
    }
    prefix_ = prefix;
}

void RunProgress::End(bool failed) {
    if (!running_)
        return;
    running_ = false;
    if (outlets_.setPanel)
        outlets_.setPanel(std::string());
    SetTitles(std::string());
    if (ShowsOnButton()) {
        if (failed) {
            seams_.taskbar->SetState(outlets_.button, winui::TaskbarButton::State::Error);
            // A failure before the first byte still shows, as a full red bar.
            if (standing_.total > 0 && standing_.done > 0)
                seams_.taskbar->SetValue(outlets_.button, static_cast<uint64_t>(standing_.done),
                                         static_cast<uint64_t>(standing_.total));
            else
                seams_.taskbar->SetValue(outlets_.button, 1, 1);
            onButton_ = true;
        } else if (onButton_) {
            seams_.taskbar->SetState(outlets_.button, winui::TaskbarButton::State::None);
            onButton_ = false;
        }
    }
    // The button flashes at every end, failed or not, while the application is not in the
    // foreground, even in high contrast.
    if (outlets_.button && seams_.taskbar && !seams_.inForeground())
        seams_.taskbar->Flash(outlets_.button);
}

void RunProgress::Close() {
    if (running_)
        End(false);
    // Also clears an error bar left by End, so the red bar lasts only until the next Begin or
    // Close.
    if (onButton_ && seams_.taskbar && outlets_.button)
        seams_.taskbar->SetState(outlets_.button, winui::TaskbarButton::State::None);
    onButton_ = false;
}
