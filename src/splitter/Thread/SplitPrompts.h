// The questions the worker asks the user. The worker waits for each answer.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace winui {
class UiDispatcher;
}

class SplitPrompts {
public:
    virtual ~SplitPrompts() = default;
    // The folder that is to receive an entry's parts, or nothing when the user cancelled.
    virtual std::optional<std::string> ChooseFolder(const std::string& caption) = 0;
    // Whether to use the source's own folder after no folder was chosen (Message::NoFolderChosen): IDYES, IDNO or
    // IDCANCEL; any other value when the question could not be asked.
    virtual int AskNoFolder() = 0;
};

// The real folder browser and question box, shown on the UI thread while the worker waits.
class UiSplitPrompts : public SplitPrompts {
public:
    // stopped: whether the run was asked to stop by the time a prompt's turn comes on the UI thread; nothing is
    // shown then (the folder reads as cancelled, the question as Cancel).
    UiSplitPrompts(winui::UiDispatcher& ui, std::function<bool()> stopped) : ui_(ui), stopped_(std::move(stopped)) {}
    std::optional<std::string> ChooseFolder(const std::string& caption) override;
    int AskNoFolder() override;

private:
    bool Stopped() const { return stopped_ && stopped_(); }

    winui::UiDispatcher& ui_;
    std::function<bool()> stopped_;
};
