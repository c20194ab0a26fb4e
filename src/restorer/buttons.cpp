/*
 * Turns the restorer's paints and mouse messages into Reactions: which buttons to redraw in which
 * look, cursor and capture requests, and one action for the window procedure to carry out. The
 * caller owns the ButtonRecord array, and the handlers keep its resting and pressed flags so a
 * look is drawn only when it changes. The banner zone is file-scope state that SetBannerZone
 * replaces. A press sets pressed, and a move over no button and outside the banner clears it.
 */
#include "restorer/buttons.h"

namespace {

// The banner's link zone, both ends included; the window sets it for its DPI.
Zone gBannerZone = kStartBannerZone;

Reaction Nothing() {
    Reaction r{};
    r.action = Action::None;
    return r;
}

// Appends one drawing; no handler asks for more than three, the array's size.
void Draw(Reaction& r, int button, Look look) {
    r.drawings[r.drawingCount].button = button;
    r.drawings[r.drawingCount].look = look;
    ++r.drawingCount;
}

} // namespace

// Both edges count as inside; a coordinate that wrapped from a negative value is far past right
// and so lies outside.
bool IsOverButton(const ButtonRecord& button, unsigned x, unsigned y) {
    return x >= button.left && x <= button.right && y >= button.top && y <= button.bottom;
}

bool IsInBannerZone(unsigned x, unsigned y) {
    return x >= gBannerZone.left && x <= gBannerZone.right && y >= gBannerZone.top && y <= gBannerZone.bottom;
}

void SetBannerZone(const Zone& zone) {
    gBannerZone = zone;
}

Reaction OnPaint(ButtonRecord (&buttons)[kButtonCount]) {
    Reaction r = Nothing();
    buttons[kRestaurarButton].resting = 1;
    Draw(r, kRestaurarButton, Look::Plain);
    Draw(r, kAcercaButton, Look::Plain);
    Draw(r, kSalirButton, Look::Plain);
    return r;
}

Reaction OnPointerMove(ButtonRecord (&buttons)[kButtonCount], unsigned x, unsigned y) {
    Reaction r = Nothing();
    if (IsInBannerZone(x, y)) {
        r.handCursor = true;
        return r;
    }
    // Only the first button in this order under the pointer is handled.
    static constexpr int kMoveOrder[kButtonCount] = {kAcercaButton, kRestaurarButton, kSalirButton};
    for (int button : kMoveOrder) {
        ButtonRecord& b = buttons[button];
        if (IsOverButton(b, x, y)) {
            // Captured so that leaving the button, even out of the window, still brings it back to rest.
            r.capture = true;
            // A button whose resting flag is 0 is not drawn hot: after a paint only "Restaurar" is
            // marked resting, so the others light up only after they have once been brought to
            // rest.
            if (b.resting != 0) {
                b.resting = 0;
                Draw(r, button, Look::Hot);
            }
            return r;
        }
    }
    // Over no button: every button that is not resting is redrawn at rest.
    r.releaseCapture = true;
    for (int button : kMoveOrder) {
        ButtonRecord& b = buttons[button];
        b.pressed = 0;
        if (b.resting != 1) {
            b.resting = 1;
            Draw(r, button, Look::Resting);
        }
    }
    return r;
}

Reaction OnButtonDown(ButtonRecord (&buttons)[kButtonCount], unsigned x, unsigned y) {
    Reaction r = Nothing();
    for (int button = 0; button < kButtonCount; ++button) {
        if (IsOverButton(buttons[button], x, y)) {
            buttons[button].pressed = 1;
            Draw(r, button, Look::Pressed);
            break;
        }
    }
    return r;
}

Reaction OnButtonUp(ButtonRecord (&buttons)[kButtonCount], unsigned x, unsigned y) {
    Reaction r = Nothing();
    // The banner is tested first, so a release there opens the page whatever was pressed.
    if (IsInBannerZone(x, y)) {
        r.action = Action::OpenWebPage;
    } else if (IsOverButton(buttons[kRestaurarButton], x, y)) {
        // Only a press that began on "Restaurar" and stayed on it runs the restore.
        if (buttons[kRestaurarButton].pressed != 0) {
            Draw(r, kRestaurarButton, Look::Hot);
            r.action = Action::Restore;
        }
    } else if (IsOverButton(buttons[kAcercaButton], x, y)) {
        Draw(r, kAcercaButton, Look::Hot);
        r.action = Action::About;
    } else if (IsOverButton(buttons[kSalirButton], x, y)) {
        Draw(r, kSalirButton, Look::Hot);
        r.action = Action::Close;
    }
    return r;
}

Action ActionOfButton(int button) {
    switch (button) {
        case kRestaurarButton:
            return Action::Restore;
        case kAcercaButton:
            return Action::About;
        case kSalirButton:
            return Action::Close;
    }
    return Action::None;
}

Action OnCancel() {
    return Action::Close;
}
