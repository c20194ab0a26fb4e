// The restorer's three drawn buttons: their rectangles, the hit tests and how their looks follow the mouse.
// Pure decisions only; the window procedure carries out what they ask for.
#pragma once

// One drawn button. Hit tests compare unsigned and count the right column and the bottom row as inside.
struct ButtonRecord {
    unsigned left;
    unsigned top;
    unsigned right;
    unsigned bottom;
    unsigned resting; // 1 once drawn (or marked by a paint) at rest; 0 while hot or before it ever rested
    unsigned pressed; // 1 after the left button went down over it; cleared when the pointer is elsewhere
};

enum ButtonIndex { kRestaurarButton = 0, kAcercaButton = 1, kSalirButton = 2, kButtonCount = 3 };

// The buttons' control identifiers, in tab order; the mnemonic is the letter after the '&'.
inline constexpr int kFirstButtonId = 101;
inline constexpr const wchar_t* kButtonTexts[kButtonCount] = {L"&Restaurar", L"&Acerca de...", L"&Salir"};

// The records as the program starts, at 96 dpi: both flags 0.
inline constexpr ButtonRecord kStartButtons[kButtonCount] = {
    {18, 91, 96, 110, 0, 0},   // "Restaurar"
    {100, 91, 172, 110, 0, 0}, // "Acerca de..."
    {176, 91, 248, 110, 0, 0}, // "Salir"
};

// A rectangle of the hit tests in client coordinates, both ends included.
struct Zone {
    unsigned left;
    unsigned top;
    unsigned right;
    unsigned bottom;
};

// The banner's link zone as the program starts, at 96 dpi.
inline constexpr Zone kStartBannerZone = {32, 5, 260, 66};

bool IsOverButton(const ButtonRecord& button, unsigned x, unsigned y);
bool IsInBannerZone(unsigned x, unsigned y);
// The link zone that IsInBannerZone tests from now on: the window's own at its DPI.
void SetBannerZone(const Zone& zone);

enum class Look { Plain, Resting, Hot, Pressed };
enum class Action { None, Restore, About, Close, OpenWebPage };

struct Drawing {
    int button;
    Look look;
};

// What one mouse message or paint asks of the window, in the order it must be done.
struct Reaction {
    Drawing drawings[kButtonCount];
    int drawingCount;
    bool handCursor;
    bool capture;
    bool releaseCapture;
    Action action; // after the drawings
};

// A paint marks "Restaurar" as resting and draws the three captions plainly.
Reaction OnPaint(ButtonRecord (&buttons)[kButtonCount]);
// WM_MOUSEMOVE and WM_NCMOUSEMOVE alike, with the position as the message carries it.
Reaction OnPointerMove(ButtonRecord (&buttons)[kButtonCount], unsigned x, unsigned y);
Reaction OnButtonDown(ButtonRecord (&buttons)[kButtonCount], unsigned x, unsigned y);
Reaction OnButtonUp(ButtonRecord (&buttons)[kButtonCount], unsigned x, unsigned y);

// A button clicked from the keyboard (Enter, Space, its mnemonic): its action, looks unchanged.
Action ActionOfButton(int button);
// Esc: what "Salir" does.
Action OnCancel();
