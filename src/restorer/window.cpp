// The restorer's window: a banner that links to the maker's page and three owner-drawn push buttons, which
// follow the mouse in the window's own looks and take the keyboard as dialog buttons do. Everything is laid out
// for the window's DPI and laid out again when the window moves to a display of another scale.
#include <windows.h>
#include <shellapi.h>
#include "common/AccessibleButton.h"
#include "common/Dpi.h"
#include "common/GdiObjects.h"
#include "maker.h"
#include "restorer/banner.h"
#include "restorer/buttons.h"
#include "restorer/colours.h"
#include "restorer/layout.h"
#include "restorer/names.h"
#include "restorer/restore.h"

namespace {

constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | WS_CLIPCHILDREN;
// How long the end of the session waits for a stopped restore to remove its file: a block or two of copying.
constexpr DWORD kSessionEndWaitMs = 5000;

const wchar_t kClassName[] = L"Buttons";
const wchar_t* const kCaptions[kButtonCount] = {L"Restaurar", L"Acerca de...", L"Salir"};
const char kAboutFormat[] = "%s %s - Restaurador\n"
                            "Une las partes de un archivo partido con %s.\n\n"
                            "Hecho por %s (%s)\n"
                            "%s - canal %s\n"
                            "Web del grupo: %s\n"
                            "Web del autor: %s";
// Filled once at start-up from the maker's details (UTF-8); wsprintfA writes at most 1024 bytes.
char gAboutUtf8[1024];
wchar_t gAboutText[1024];
wchar_t gMakerLabel[128];
wchar_t gWebPage[256];

// Process-wide values, set once and held until the process ends.
HINSTANCE gInstance;
HWND gWindow;
HFONT gButtonFont;
HWND gBanner;
HWND gButtonWindows[kButtonCount];
Look gLooks[kButtonCount] = {Look::Plain, Look::Plain, Look::Plain};
// The button that had the focus when the window was last deactivated.
HWND gLastFocus;
WNDPROC gButtonProc;
WNDPROC gBannerProc;
HBITMAP gBannerPicture;
UINT gBannerDpi;
WindowLayout gLayout;
bool gFirstPaint;
bool gCloseWhenRestoreEnds;
ButtonRecord gButtons[kButtonCount] = {kStartButtons[0], kStartButtons[1], kStartButtons[2]};
// The colours of the system's current look, and a brush of the window's face in them.
RestorerColours gColours;
HBRUSH gFaceBrush;
// The banner's text, shown where its picture gives way (high contrast).
const wchar_t kBannerText[] = L"FRAGMO XL\nRESTAURADOR";

} // namespace

enum class Edge { None, Raised };

// A line of one colour, one pixel wide or high.
void FillLine(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    const RECT line = {left, top, right, bottom};
    SetBkColor(dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &line, nullptr, 0, nullptr);
}

// Draws one look of a button into its control's device context.
void DrawButton(HDC dc, RECT rect, const wchar_t* caption, COLORREF fill, Edge edge, COLORREF captionColour) {
    {
        GdiBrush brush(CreateSolidBrush(fill));
        FillRect(dc, &rect, brush.get());
    }
    if (edge == Edge::Raised && gColours.systemEdges) {
        DrawEdge(dc, &rect, BDR_RAISEDOUTER, BF_LEFT | BF_TOP);
        DrawEdge(dc, &rect, BDR_RAISEDOUTER, BF_RIGHT | BF_BOTTOM);
    } else if (edge == Edge::Raised) {
        FillLine(dc, rect.left, rect.top, rect.right, rect.top + 1, gColours.edgeLight);
        FillLine(dc, rect.left, rect.top, rect.left + 1, rect.bottom, gColours.edgeLight);
        FillLine(dc, rect.left, rect.bottom - 1, rect.right, rect.bottom, gColours.edgeShadow);
        FillLine(dc, rect.right - 1, rect.top, rect.right, rect.bottom, gColours.edgeShadow);
    }
    SelectedObject font(dc, gButtonFont);
    SetTextColor(dc, captionColour);
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, caption, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

namespace {

int ButtonOfWindow(HWND control) {
    for (int i = 0; i < kButtonCount; ++i)
        if (gButtonWindows[i] != nullptr && gButtonWindows[i] == control)
            return i;
    return -1;
}

// WM_DRAWITEM: the button's current look; pushed from the keyboard (Space held) it shows the pressed look.
void PaintButton(const DRAWITEMSTRUCT& item) {
    const int button = ButtonOfWindow(item.hwndItem);
    if (button < 0)
        return;
    const Look look = (item.itemState & ODS_SELECTED) ? Look::Pressed : gLooks[button];
    const wchar_t* caption = kCaptions[button];
    switch (look) {
        case Look::Plain:
            DrawButton(item.hDC, item.rcItem, caption, gColours.face, Edge::None, gColours.text);
            break;
        case Look::Resting:
            DrawButton(item.hDC, item.rcItem, caption, gColours.fill, Edge::None, gColours.fillText);
            break;
        case Look::Hot:
            DrawButton(item.hDC, item.rcItem, caption, gColours.hotFill, Edge::Raised, gColours.hotText);
            break;
        case Look::Pressed:
            DrawButton(item.hDC, item.rcItem, caption, gColours.hotFill, Edge::None, gColours.hotText);
            break;
    }
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
        RECT focus = item.rcItem;
        InflateRect(&focus, -gLayout.focusInset, -gLayout.focusInset);
        // The dotted ring is drawn from the caption's colours, so it shows on every look's background.
        SetTextColor(item.hDC, look == Look::Plain     ? gColours.text
                               : look == Look::Resting ? gColours.fillText
                                                       : gColours.hotText);
        SetBkColor(item.hDC, look == Look::Plain     ? gColours.face
                             : look == Look::Resting ? gColours.fill
                                                     : gColours.hotFill);
        DrawFocusRect(item.hDC, &focus);
    }
}

// A look is drawn at once, outside of paint handling, as the mouse asks for it.
void DrawLook(int button, Look look) {
    gLooks[button] = look;
    RedrawWindow(gButtonWindows[button], nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void RunAction(HWND window, Action action) {
    switch (action) {
        case Action::Restore:
            StartRestore(window);
            break;
        case Action::About:
            MessageBoxW(window, gAboutText, gMakerLabel, MB_OK);
            break;
        case Action::Close:
            SendMessageW(window, WM_CLOSE, 0, 0);
            break;
        case Action::OpenWebPage:
            ShellExecuteW(nullptr, L"open", gWebPage, nullptr, nullptr, SW_SHOWMAXIMIZED);
            break;
        case Action::None:
            break;
    }
}

void Carry(HWND window, const Reaction& reaction) {
    if (reaction.handCursor)
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
    if (reaction.capture)
        SetCapture(window);
    if (reaction.releaseCapture)
        ReleaseCapture();
    for (int i = 0; i < reaction.drawingCount; ++i)
        DrawLook(reaction.drawings[i].button, reaction.drawings[i].look);
    RunAction(window, reaction.action);
}

// The pointer passes through the buttons to the window, whose hit tests and looks answer the mouse; the
// controls keep the focus, the keyboard and their place for the accessibility interface.
LRESULT CALLBACK ButtonProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCHITTEST)
        return HTTRANSPARENT;
    // Screen readers learn each control as a push button named by its caption.
    const int button = ButtonOfWindow(control);
    LRESULT result = 0;
    if (message == WM_GETOBJECT && button >= 0 &&
        accessible_button::AnswerGetObject(control, kCaptions[button], wParam, lParam, result))
        return result;
    return CallWindowProcW(gButtonProc, control, message, wParam, lParam);
}

// Tab order is creation order: "Restaurar", "Acerca de...", "Salir". Each control covers its record's
// rectangle, right column and bottom row included.
void CreateButtons(HWND window) {
    for (int i = 0; i < kButtonCount; ++i) {
        const RECT& r = gLayout.buttons[i];
        gButtonWindows[i] =
            CreateWindowExW(0, L"Button", kButtonTexts[i], WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, r.left,
                            r.top, r.right - r.left, r.bottom - r.top, window,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstButtonId + i)), gInstance, nullptr);
        gButtonProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(gButtonWindows[i], GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ButtonProc)));
    }
}

// The banner's sunken frame, in the dark look drawn in its colours (the system draws it light only).
LRESULT CALLBACK BannerProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CallWindowProcW(gBannerProc, control, message, wParam, lParam);
    if (message == WM_NCPAINT && !gColours.systemEdges) {
        HDC dc = GetWindowDC(control);
        RECT r;
        GetWindowRect(control, &r);
        const int w = r.right - r.left, h = r.bottom - r.top;
        FillLine(dc, 0, 0, w, 1, gColours.edgeShadow);
        FillLine(dc, 0, 0, 1, h, gColours.edgeShadow);
        FillLine(dc, 0, h - 1, w, h, gColours.edgeLight);
        FillLine(dc, w - 1, 0, w, h, gColours.edgeLight);
        ReleaseDC(control, dc);
    }
    return result;
}

HWND FocusTarget() {
    return gLastFocus != nullptr ? gLastFocus : gButtonWindows[kRestaurarButton];
}

// The banner's picture drawn at the layout's DPI, the size of its place; the old one goes once the control holds
// the new one.
void ShowBannerPicture() {
    if (gBanner == nullptr || gBannerDpi == gLayout.dpi || !gColours.bannerPicture)
        return;
    const RECT picture = {0, 0, gLayout.banner.right - gLayout.banner.left, gLayout.banner.bottom - gLayout.banner.top};
    HBITMAP previous = gBannerPicture;
    {
        WindowDC screen(nullptr);
        gBannerPicture = CreateCompatibleBitmap(screen.get(), picture.right, picture.bottom);
        MemoryDC memory(screen.get());
        SelectedObject selected(memory.get(), gBannerPicture);
        DrawBanner(memory.get(), picture, gLayout.dpi, kStandardBannerColours);
    }
    gBannerDpi = gLayout.dpi;
    SendMessageW(gBanner, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(gBannerPicture));
    if (previous != nullptr)
        DeleteObject(previous);
}

// The banner control around the layout's picture place: its client area is the picture's size, so a picture
// drawn for the scale shows pixel for pixel, and its sunken edge lies outside.
void PlaceBanner() {
    RECT outer;
    RECT inner;
    GetWindowRect(gBanner, &outer);
    GetClientRect(gBanner, &inner);
    const int edgeX = (outer.right - outer.left - inner.right) / 2;
    const int edgeY = (outer.bottom - outer.top - inner.bottom) / 2;
    const RECT& r = gLayout.banner;
    SetWindowPos(gBanner, nullptr, r.left - edgeX, r.top - edgeY, r.right - r.left + 2 * edgeX,
                 r.bottom - r.top + 2 * edgeY, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The banner appears with the first paint: a static control that keeps the layout's size, with a picture drawn
// for it pixel for pixel. Where the picture gives way, the control holds the banner's text, centred, in the
// window's colours.
void CreateBanner(HWND window) {
    const RECT& r = gLayout.banner;
    const DWORD kind = gColours.bannerPicture ? SS_BITMAP | SS_REALSIZECONTROL : SS_CENTER;
    gBanner = CreateWindowExW(0, L"Static", gColours.bannerPicture ? nullptr : kBannerText,
                              WS_CHILD | WS_VISIBLE | SS_SUNKEN | kind, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, window, reinterpret_cast<HMENU>(0xFFFF), gInstance, nullptr);
    gBannerProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(gBanner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BannerProc)));
    if (!gColours.bannerPicture)
        SendMessageW(gBanner, WM_SETFONT, reinterpret_cast<WPARAM>(gButtonFont), FALSE);
    PlaceBanner();
    ShowBannerPicture();
}

// The colours of the system's look as they are now; true when the banner must change between picture and text.
bool TakeColours() {
    const bool picture = gColours.bannerPicture;
    gColours = ChooseRestorerColours(colour::ReadModeInputs(), GetSysColor);
    if (gFaceBrush != nullptr)
        DeleteObject(gFaceBrush);
    gFaceBrush = CreateSolidBrush(gColours.face);
    return picture != gColours.bannerPicture;
}

// A change of the system's looks while the window is up: everything again in the new colours, the banner made
// again where it changes between picture and text. The focus and the looks of the buttons stay.
void ChangeColours(HWND window) {
    if (TakeColours() && gBanner != nullptr) {
        DestroyWindow(gBanner);
        gBanner = nullptr;
        if (gBannerPicture != nullptr)
            DeleteObject(gBannerPicture);
        gBannerPicture = nullptr;
        gBannerDpi = 0;
        CreateBanner(window);
    }
    colour::SetDarkFrame(window, gColours.mode == colour::Mode::Dark);
    RedrawWindow(window, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

HFONT CreateButtonFont() {
    return CreateFontW(gLayout.fontHeight, 0, 0, 0, 0, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
}

// The window's outer size for the layout's client area, with the caption and frame of the layout's DPI.
SIZE WindowSize() {
    RECT r = {0, 0, gLayout.client.cx, gLayout.client.cy};
    dpi::AdjustWindowRect(&r, kWindowStyle, FALSE, 0, gLayout.dpi);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

void TakeLayout(UINT dpi) {
    gLayout = LayoutAt(dpi);
    SetBannerZone(gLayout.bannerZone);
    PlaceButtonRecords(gLayout, gButtons);
}

// WM_DPICHANGED: everything again at the new DPI, in the rectangle the system suggests. The controls are moved,
// not made again, so the focus, the looks and the title stay as they are.
void ChangeDpi(HWND window, UINT dpi, const RECT& suggested) {
    TakeLayout(dpi);
    HFONT previousFont = gButtonFont;
    gButtonFont = CreateButtonFont();
    if (previousFont != nullptr)
        DeleteObject(previousFont);
    for (int i = 0; i < kButtonCount; ++i) {
        const RECT& r = gLayout.buttons[i];
        SetWindowPos(gButtonWindows[i], nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (gBanner != nullptr) {
        if (!gColours.bannerPicture)
            SendMessageW(gBanner, WM_SETFONT, reinterpret_cast<WPARAM>(gButtonFont), FALSE);
        PlaceBanner();
        ShowBannerPicture();
    }
    SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window, nullptr, TRUE);
}

unsigned LowWord(LPARAM value) {
    return static_cast<unsigned>(value) & 0xFFFFu;
}

unsigned HighWord(LPARAM value) {
    return (static_cast<unsigned>(value) >> 16) & 0xFFFFu;
}

} // namespace

LRESULT CALLBACK RestorerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            // The window opens at the layout of the system's DPI; where it lands on a display of another
            // scale, it takes that display's layout and size at once.
            const UINT created = gLayout.dpi;
            TakeLayout(dpi::ForWindow(window));
            gButtonFont = CreateButtonFont();
            gFirstPaint = true;
            CreateButtons(window);
            if (gLayout.dpi != created) {
                const SIZE size = WindowSize();
                SetWindowPos(window, nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
            }
            return 0;
        }
        case WM_DPICHANGED:
            ChangeDpi(window, LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_CTLCOLORSTATIC:
            if (gColours.bannerPicture)
                break;
            SetTextColor(reinterpret_cast<HDC>(wParam), gColours.text);
            SetBkColor(reinterpret_cast<HDC>(wParam), gColours.face);
            return reinterpret_cast<LRESULT>(gFaceBrush);
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(window, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, gFaceBrush);
            return 1;
        }
        case WM_SETTINGCHANGE:
        case WM_SYSCOLORCHANGE:
        case WM_THEMECHANGED:
            if (colour::IsLooksChange(message, lParam))
                ChangeColours(window);
            break;
        case WM_DRAWITEM:
            PaintButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            if (id == IDCANCEL)
                RunAction(window, OnCancel());
            else if (HIWORD(wParam) == BN_CLICKED && id >= kFirstButtonId && id < kFirstButtonId + kButtonCount)
                RunAction(window, ActionOfButton(id - kFirstButtonId));
            return 0;
        }
        case DM_GETDEFID: {
            // Enter clicks the focused button, and "Restaurar" when none of them has the focus.
            const int focused = ButtonOfWindow(GetFocus());
            const int button = focused >= 0 ? focused : kRestaurarButton;
            return MAKELRESULT(kFirstButtonId + button, DC_HASDEFID);
        }
        case WM_ACTIVATE:
            // The focus leaves with the window and comes back to the same button.
            if (LOWORD(wParam) == WA_INACTIVE) {
                if (ButtonOfWindow(GetFocus()) >= 0)
                    gLastFocus = GetFocus();
            } else if (!HIWORD(wParam)) {
                SetFocus(FocusTarget());
            }
            return 0;
        case WM_SETFOCUS:
            SetFocus(FocusTarget());
            return 0;
        case WM_PAINT:
            if (gFirstPaint) {
                CreateBanner(window);
                gFirstPaint = false;
            }
            Carry(window, OnPaint(gButtons));
            break; // the default handling validates the window
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
            Carry(window, OnPointerMove(gButtons, LowWord(lParam), HighWord(lParam)));
            return 0;
        case WM_LBUTTONDOWN:
            Carry(window, OnButtonDown(gButtons, LowWord(lParam), HighWord(lParam)));
            return 0;
        case WM_LBUTTONUP:
            Carry(window, OnButtonUp(gButtons, LowWord(lParam), HighWord(lParam)));
            return 0;
        case WM_CLOSE:
            // Closing during a restore stops it first; the window goes once the restore has removed its file.
            if (RestoreRunning()) {
                gCloseWhenRestoreEnds = true;
                StopRestore();
                return 0;
            }
            break; // the default handling destroys the window
        case WM_ENDSESSION:
            // The process ends as soon as this returns: the restore gets its moment to remove its file.
            if (wParam && RestoreRunning()) {
                StopRestore();
                WaitForRestoreEnd(kSessionEndWaitMs);
            }
            return 0;
        case kRestoreProgressMessage:
            OnRestoreProgress(window, static_cast<unsigned>(wParam));
            return 0;
        case kRestoreDoneMessage:
            OnRestoreDone(window, gCloseWhenRestoreEnds);
            if (gCloseWhenRestoreEnds)
                DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The program's entry point: no C runtime, no arguments.
extern "C" void RestorerStart() {
    // The restore's thread handle, owned here: this frame lasts until the process ends.
    KernelHandle restoreThread;
    AttachRestoreThread(&restoreThread);
    gInstance = GetModuleHandleW(nullptr);
    LoadNames();
    wsprintfA(gAboutUtf8, kAboutFormat, maker::kProduct, maker::kVersion, maker::kProduct, maker::kLabel, maker::kMail,
              maker::kGroup, maker::kChannel, maker::kGroupPage, maker::kWebPage);
    MultiByteToWideChar(CP_UTF8, 0, gAboutUtf8, -1, gAboutText, sizeof gAboutText / sizeof gAboutText[0]);
    MultiByteToWideChar(CP_UTF8, 0, maker::kLabel, -1, gMakerLabel, sizeof gMakerLabel / sizeof gMakerLabel[0]);
    MultiByteToWideChar(CP_UTF8, 0, maker::kWebPage, -1, gWebPage, sizeof gWebPage / sizeof gWebPage[0]);
    SetBoxCaption(gMakerLabel);

    // Without a small icon of its own the class takes the small version of the icon.
    WNDCLASSW windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = RestorerWndProc;
    windowClass.hInstance = gInstance;
    windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass);

    TakeLayout(dpi::System());
    TakeColours();
    const SIZE size = WindowSize();
    gWindow = CreateWindowExW(0, kClassName, WindowTitle(), kWindowStyle, gLayout.origin.x, gLayout.origin.y, size.cx,
                              size.cy, nullptr, nullptr, gInstance, nullptr);
    if (gColours.mode == colour::Mode::Dark)
        colour::SetDarkFrame(gWindow, true);
    ShowWindow(gWindow, SW_SHOWNORMAL);
    UpdateWindow(gWindow);
    SetFocus(gButtonWindows[kRestaurarButton]);

    // Tab, Enter, Esc and the mnemonics work as in a dialog.
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(gWindow, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    ExitProcess(static_cast<UINT>(message.wParam));
}
