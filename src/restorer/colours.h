// The restorer's colours in each of the system's looks: its window, the buttons' four looks, their edges and the
// banner. Chosen from the mode's inputs and the system colours handed in, so every look can be reached without
// changing the system.
#pragma once

#include <windows.h>

#include "common/ColourMode.h"

struct RestorerColours {
    colour::Mode mode;
    COLORREF face;       // the window's background, and a plain button's
    COLORREF text;       // a plain button's caption, and the banner's text
    COLORREF fill;       // a resting button's background
    COLORREF fillText;   // its caption
    COLORREF hotFill;    // the background of a button under the pointer or pressed
    COLORREF hotText;    // its caption
    COLORREF edgeLight;  // the raised edge's top and left
    COLORREF edgeShadow; // its bottom and right
    bool systemEdges;    // the edges as the system draws them (standard and high contrast)
    bool bannerPicture;  // the banner shows its picture; in high contrast its text instead
};

// system(index) gives the system colour of a COLOR_* index, as GetSysColor does.
using SystemColour = DWORD(WINAPI*)(int index);
RestorerColours ChooseRestorerColours(const colour::ModeInputs& inputs, SystemColour system);
