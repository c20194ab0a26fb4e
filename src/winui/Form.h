// A top-level window of the application: created hidden, shown normally or modally, closed.
#pragma once

#include "common/Dpi.h"
#include "winui/Gdi.h"
#include "winui/Palette.h"
#include "winui/Window.h"

#include <functional>
#include <string>
#include <vector>

namespace winui {

class Form : public CustomWindow {
public:
    // Creates the hidden window owned by the application window, with the given client size in pixels at 96 dpi,
    // scaled to the DPI of the screen the window is on.
    bool CreateForm(const char* className, const std::string& caption, DWORD style, DWORD exStyle, int clientWidth,
                    int clientHeight);

    void Show();
    // Shows the form with every other window of the application disabled until Close(); returns the result.
    virtual int ShowModal();
    bool IsModal() const { return modal_; }
    // Ends a modal showing with IDCANCEL; closes (destroys) a form shown normally.
    void Close();

    void CenterOnScreen();
    void CenterOn(HWND other);

    // The DPI the form is laid out for, and v pixels at 96 dpi at that DPI.
    UINT Dpi() const { return dpi_; }
    int Scale(int v) const { return dpi::Scale(v, dpi_); }

    std::function<void()> OnShow;     // first time the form is shown
    std::function<void()> OnActivate; // the form took over from another form of the application
    // A close request (close box, Alt+F4, Close() of a normal form); return false to refuse it.
    std::function<bool()> OnCloseQuery;
    // The form moved to a screen of another DPI (WM_DPICHANGED): it has taken the system's new rectangle and
    // Dpi() is the new DPI; the form places its controls again. The form's font and every control's own font
    // and pictures follow after this, so labels that fit their texts measure them last.
    std::function<void()> OnDpiChanged;

    // Takes files dropped from the shell on any part of the form: onDropFiles gets their paths. A drop that
    // arrives while the form is disabled (a modal window or box is up) is let go.
    void AcceptDroppedFiles(std::function<void(const std::vector<std::string>& files)> onDropFiles);

    // Background of the client area, also behind its static and button controls: a role of the palette
    // (Colour::Face unless set), or one fixed colour.
    void SetColor(Colour role);
    void SetColor(COLORREF colour);
    COLORREF Color() const { return colour_ != CLR_INVALID ? colour_ : PaletteColour(role_); }
    HBRUSH BackgroundBrush() const { return colour_ != CLR_INVALID ? brush_.get() : Palette::Current().Brush(role_); }
    // The form's font at the form's DPI: returned by WM_GETFONT, so controls created on the form take it, and
    // given at once to the children that exist; made again at a new DPI.
    void SetFont(const std::string& face, int points, unsigned style = kFontRegular);
    HFONT FontHandle() const { return font_.get(); }

    // First look at a message of the loop while this form is active; true when it was used.
    virtual bool PreTranslateMessage(MSG& msg);

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnDestroyed() override;

private:
    void TakeDpi(UINT dpi, const RECT& suggested);
    // A change of the looks (mode, system colours, theme) reached this window.
    void TakeLooksChange(bool systemColours);

    bool modal_ = false;
    int modalResult_ = 0;
    bool shownOnce_ = false;
    std::function<void(const std::vector<std::string>&)> onDropFiles_;
    Colour role_ = Colour::Face;
    COLORREF colour_ = CLR_INVALID; // CLR_INVALID: the role's colour
    Brush brush_;
    Font font_;
    std::string fontFace_;
    int fontPoints_ = 0;
    unsigned fontStyle_ = kFontRegular;
    UINT dpi_ = dpi::kBase;
    int clientWidth_ = 0, clientHeight_ = 0; // at 96 dpi
};

} // namespace winui
