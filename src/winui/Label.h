// A static text drawn by itself: its own font (face, size, bold, italic, underline) or the parent's, its own
// colour, an opaque or transparent background, an optional hand cursor, and click and mouse-move events. A label
// made a link takes the focus through the Tab order, shows it with a dotted frame, is clicked by Enter or Space,
// and is a link, named by its text, to screen readers.
#pragma once

#include "winui/Gdi.h"
#include "winui/PaintedControl.h"
#include "winui/Palette.h"

#include <functional>
#include <string>

namespace winui {

class Label : public PaintedControl {
public:
    bool Create(HWND parent, int left, int top, int width, int height, const std::string& caption = "");

    void SetCaption(const std::string& caption);
    // A font of the label's own at its form's DPI, made again when that changes; until one is set the label
    // uses the font its parent gives it.
    void SetFont(const std::string& face, int points, unsigned style = kFontRegular);
    HFONT CurrentFont() const;
    // The text's colour: a role of the palette (Colour::Text unless set), or one fixed colour.
    void SetTextRole(Colour role);
    Colour TextRole() const { return textRole_; }
    void SetTextColour(COLORREF colour);
    COLORREF TextColour() const { return textColour_ != CLR_INVALID ? textColour_ : PaletteColour(textRole_); }
    // An opaque label fills its box with this colour; a transparent one shows what lies behind it.
    void SetBackgroundColour(COLORREF colour);
    void SetTransparent(bool transparent);
    bool Transparent() const { return transparent_; }
    void SetHandCursor(bool hand) { handCursor_ = hand; }
    // Resizes the label to its text whenever the text or the font changes.
    void SetAutoSize(bool autoSize);
    void SetAlignment(UINT drawTextAlignment); // DT_LEFT (default), DT_CENTER or DT_RIGHT
    // Whether "&x" underlines x (on by default, as on a dialog's labels); "&&" shows one "&".
    void SetShowAccelChar(bool show);
    void SetLink(bool link);

    std::function<void()> OnClick;
    std::function<void(int x, int y)> OnMouseMove;

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint(HDC dc) override;
    void FitToText();
    UINT DrawFlags() const;

    Font ownFont_;
    std::string ownFace_;
    int ownPoints_ = 0;
    unsigned ownStyle_ = kFontRegular;
    HFONT parentFont_ = nullptr;
    Colour textRole_ = Colour::Text;
    COLORREF textColour_ = CLR_INVALID; // CLR_INVALID: the role's colour
    COLORREF background_ = CLR_INVALID; // CLR_INVALID: the parent's background
    bool transparent_ = false;
    bool handCursor_ = false;
    bool autoSize_ = false;
    bool showAccelChar_ = true;
    UINT alignment_ = DT_LEFT;
    bool down_ = false;
    bool link_ = false;
};

} // namespace winui
