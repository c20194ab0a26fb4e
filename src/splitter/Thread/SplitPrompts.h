// The questions the worker asks the user. The worker waits for each answer.
#pragma once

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
    // Message 9: IDYES, IDNO or IDCANCEL; any other value when the question could not be asked.
    virtual int AskNoFolder() = 0;
};

// The real folder browser and question box, shown on the UI thread while the worker waits.
class UiSplitPrompts : public SplitPrompts {
public:
    explicit UiSplitPrompts(winui::UiDispatcher& ui) : ui_(ui) {}
    std::optional<std::string> ChooseFolder(const std::string& caption) override;
    int AskNoFolder() override;

private:
    winui::UiDispatcher& ui_;
};
