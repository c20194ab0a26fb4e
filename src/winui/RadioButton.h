// A radio button. The radio buttons that share a parent form one group: checking one unchecks the others.
#pragma once

#include "winui/Window.h"

#include <functional>
#include <string>

namespace winui {

class RadioButton : public Window {
public:
    bool Create(HWND parent, int left, int top, int width, int height, const std::string& caption);

    bool Checked() const;
    // Checks this button and unchecks its siblings, or unchecks it.
    void SetChecked(bool checked);

    int Tag = 0;
    std::function<void(RadioButton& sender)> OnClick;

    bool OnCommand(WORD code) override;
    void OnPaletteChanged() override;
};

} // namespace winui
