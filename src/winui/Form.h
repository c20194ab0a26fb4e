// A top-level window of the application: created hidden, shown normally or modally, closed.
#pragma once

#include "winui/Gdi.h"
#include "winui/Window.h"

#include <functional>
#include <string>
#include <vector>

namespace winui {

class Form : public CustomWindow {
public:
    // Creates the hidden window with the given client size, owned by the application window.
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

    std::function<void()> OnShow;     // first time the form is shown
    std::function<void()> OnActivate; // the form took over from another form of the application
    // A close request (close box, Alt+F4, Close() of a normal form); return false to refuse it.
    std::function<bool()> OnCloseQuery;

    // Takes files dropped from the shell on any part of the form: onDropFiles gets their paths. A drop that
    // arrives while the form is disabled (a modal window or box is up) is let go.
    void AcceptDroppedFiles(std::function<void(const std::vector<std::string>& files)> onDropFiles);

    // Background colour of the client area, also behind its static and button controls.
    void SetColor(COLORREF colour);
    COLORREF Color() const { return colour_; }
    // The form's font: returned by WM_GETFONT, so controls created on the form take it, and given at once to
    // the children that exist.
    void SetFont(const std::string& face, int points, unsigned style = kFontRegular);
    HFONT FontHandle() const { return font_.get(); }

    // First look at a message of the loop while this form is active; true when it was used.
    virtual bool PreTranslateMessage(MSG& msg);

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnDestroyed() override;

private:
    bool modal_ = false;
    int modalResult_ = 0;
    bool shownOnce_ = false;
    std::function<void(const std::vector<std::string>&)> onDropFiles_;
    COLORREF colour_ = GetSysColor(COLOR_BTNFACE);
    Brush brush_;
    Font font_;
};

} // namespace winui
