// A flat button drawn by itself: no frame until the pointer is over it, a caption with an optional &
// accelerator, and an optional 16 x 16 picture (magenta transparent) left of the caption or alone. The mouse
// or its accelerator clicks it; a mouse click leaves the keyboard focus where it was. Unless made without a tab
// stop it takes the focus through the Tab order, shows it with a dotted frame, and Space or Enter clicks it.
// Screen readers learn it as a push button named by its accessible name, its caption or its hint.
#pragma once

#include "winui/Gdi.h"
#include "winui/PaintedControl.h"

#include <functional>
#include <string>

namespace winui {

class FlatButton : public PaintedControl {
public:
    FlatButton() = default;
    ~FlatButton() override;
    // Creates the button as a visible child of parent. tabStop false leaves it out of the Tab order.
    bool Create(HWND parent, int left, int top, int width, int height, const std::string& caption = "",
                bool tabStop = true);

    void SetCaption(const std::string& caption);
    // The picture: a one-state bitmap (its disabled look is drawn from it) or a two-state bitmap twice as
    // wide as high, normal on the left and disabled on the right. The button owns it.
    void SetGlyph(Bitmap glyph, int states = 1);
    // Loads the picture from a bitmap resource of the program's module, drawn at the scale nearest to the form's
    // DPI; loaded again when that changes.
    bool LoadGlyph(const char* resourceName, int states = 1);
    bool HasGlyph() const { return static_cast<bool>(glyph_); }
    // The size the picture is drawn at (one state of it), or 0 x 0 without one.
    SIZE GlyphSize() const;
    void SetHint(const std::string& hint);
    const std::string& HintText() const { return hint_; }
    // The name screen readers give the button, for one whose caption does not say what it does.
    void SetAccessibleName(const std::string& name) { accessibleName_ = name; }
    void SetTabStop(bool tabStop);

    // True while the pointer is over the button.
    bool IsHot() const { return hot_; }

    std::function<void()> OnClick;

    // Runs the click event as a click of the mouse would (not for a disabled or hidden button).
    void Click();

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    void OnPaletteChanged() override;

private:
    void Paint(HDC dc) override;
    void MakeDisabledGlyph();
    bool PointerInside() const;
    void SetHot(bool hot);
    std::wstring AccessibleName() const;

    Bitmap glyph_;
    std::string glyphResource_;
    Bitmap disabledGlyph_;
    int glyphStates_ = 1;
    HFONT font_ = nullptr;
    std::string hint_;
    std::string accessibleName_;
    bool hot_ = false;
    bool down_ = false;
    bool tracking_ = false;
};

} // namespace winui
