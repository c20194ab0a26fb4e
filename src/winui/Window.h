// Base of every wrapper of the thin Win32 layer: owns exactly one HWND.
#pragma once

#include <windows.h>

#include <string>

namespace winui {

class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    HWND hwnd() const { return hwnd_; }
    bool IsCreated() const { return hwnd_ != nullptr; }

    void SetText(const std::string& text);
    std::string Text() const;
    void SetEnabled(bool enabled);
    bool Enabled() const;
    void SetVisible(bool visible);
    bool Visible() const;
    void SetBounds(int left, int top, int width, int height);
    void Destroy();

    // Notifications the parent reflects back to the child that sent them. Return true when handled.
    virtual bool OnCommand(WORD code);
    virtual bool OnNotify(NMHDR* header, LRESULT& result);
    virtual bool OnDrawItem(DRAWITEMSTRUCT* item);
    // WM_CTLCOLOR* reflected by the parent: a brush to paint this control with (set dc's colours), or nullptr.
    virtual HBRUSH OnCtlColor(HDC dc);
    // The palette's colours or mode changed: take what the control keeps of them (the system controls' colours
    // and themes). The repaint follows.
    virtual void OnPaletteChanged() {}

    // The wrapper attached to a window, or nullptr.
    static Window* FromHandle(HWND hwnd);

protected:
    // Takes ownership of hwnd and makes FromHandle find this wrapper.
    void Attach(HWND hwnd);
    HWND hwnd_ = nullptr;
};

// A window of a class of our own: one window procedure, `this` bound at WM_NCCREATE, child notifications
// reflected to the child's wrapper, everything else handed to HandleMessage.
class CustomWindow : public Window {
protected:
    // Registers the class once per process (idempotent) and creates the window.
    bool CreateCustom(const char* className, DWORD exStyle, DWORD style, const std::string& title, int left, int top,
                      int width, int height, HWND parent);

    // Called for every message; the default hands it to DefWindowProcW.
    virtual LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

    // Called when the window is gone (WM_NCDESTROY); hwnd() is already null.
    virtual void OnDestroyed() {}

private:
    static LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam);
};

} // namespace winui
