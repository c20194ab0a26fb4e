// The colours the thin layer's windows paint with, asked by role. One palette for the process, filled from the
// system's looks: the standard colours (the system's, with the program's own touches where they keep a contrast of
// 4.5:1), high contrast (the system's colours only, in their pairs) or the apps' dark mode (a dark palette of the
// layer's own). Its inputs can be given, so that every branch can be reached without changing the system.
#pragma once

#include "common/ColourMode.h"
#include "winui/Gdi.h"

#include <array>

namespace winui {

enum class Colour {
    Face,          // a window's and a button's background
    Text,          // text on Face and on Page
    Page,          // the face of the pages and group boxes (a lighter face)
    Window,        // the background of boxes that hold text to edit or read
    WindowText,    // text on Window
    GreyText,      // the text of what is off
    Link,          // a link at rest, on Face
    HotLink,       // a link under the pointer
    Highlight,     // a selection's background
    HighlightText, // text on Highlight
    Edge,          // one-line frames of boxes and of the tab strip
    Shadow,        // the dark side of a bevel
    Light,         // the bright side of a bevel, and the engraved copy of disabled text
    InfoBack,      // the background of the help texts and hints
    InfoText,      // text on InfoBack
    MenuFace,      // a menu's background
    MenuText,      // a menu's text
    MenuGreyText,  // a menu item that is off
    ProgressFill,  // the filled part of a progress bar
    BannerText,    // the banner's text
    BannerShadow,  // the banner text's shadow, one pixel right and down
    OffGlyphDark,  // the dark pixels of a picture that is off
    OffGlyphLight, // its light pixels
    Count
};

// What the palette is made from: the mode's inputs and the system colours by COLOR_* index.
struct PaletteInputs {
    static constexpr int kSystemColours = COLOR_MENUBAR + 1;
    colour::ModeInputs mode;
    std::array<COLORREF, kSystemColours> system{};

    // The inputs as the system has them now.
    static PaletteInputs FromSystem();
};

class Palette {
public:
    // The process's palette, filled from the system the first time it is asked for.
    static Palette& Current();

    explicit Palette(const PaletteInputs& inputs);
    Palette(const Palette&) = delete;
    Palette& operator=(const Palette&) = delete;

    COLORREF operator[](Colour role) const { return colours_[static_cast<size_t>(role)]; }
    // A brush of the role's colour, owned by the palette until its colours change.
    HBRUSH Brush(Colour role) const;
    colour::Mode Mode() const { return mode_; }
    bool Dark() const { return mode_ == colour::Mode::Dark; }
    bool HighContrast() const { return mode_ == colour::Mode::HighContrast; }
    // The standard look: disabled text engraved, the system controls as the system draws them.
    bool Standard() const { return mode_ == colour::Mode::Standard; }

    // Fills the palette from inputs; true when a colour or the mode changed.
    bool Take(const PaletteInputs& inputs);
    // Fills it from the system as it is now; true when anything changed.
    bool Refresh() { return Take(PaletteInputs::FromSystem()); }

private:
    colour::Mode mode_ = colour::Mode::Standard;
    std::array<COLORREF, static_cast<size_t>(Colour::Count)> colours_{};
    mutable std::array<winui::Brush, static_cast<size_t>(Colour::Count)> brushes_;
};

// Shorthand for a role's colour in the process's palette.
inline COLORREF PaletteColour(Colour role) {
    return Palette::Current()[role];
}

// Gives a system control the theme `darkName` in the dark mode, and its own theme again when the mode leaves dark;
// a control never made dark is left as it is.
void ThemeForMode(HWND control, const wchar_t* darkName);

// Turns a system control's theme off outside the standard look, so that it draws in the colours it is given (the
// themed drawing takes the theme's), and gives it back in the standard look; a control never changed is left.
void ClassicOutsideStandard(HWND control);

// Gives a top-level window and the system controls in it the frame and themes of the palette's mode, and tells
// every child of ours to take the palette again; then repaints all of it. Also for a window just created.
void ApplyPalette(HWND window);

} // namespace winui
