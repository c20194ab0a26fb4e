// Where every control of the progress dialog sits: one row per control, in creation order (each lies above
// those before it), positions in pixels at 96 dpi, which the dialog scales to its DPI where it reads them
// (PartirLayoutBounds).
#pragma once

#include <windows.h>

enum class PartirControl { Bevel1, Label1, PB1, ResumeThreadBtn, StopThreadBtn, TerminateThreadBtn };

struct PartirLayoutRow {
    PartirControl control;
    int left, top, width, height;
    const char* text;   // caption, or the name of the button's picture resource
    const char* action; // a button's action, its name for screen readers and its tool tip
};

// The rows in creation order.
const PartirLayoutRow* PartirLayoutBegin();
const PartirLayoutRow* PartirLayoutEnd();

// The row of a control.
const PartirLayoutRow& PartirLayout(PartirControl control);

// A control's rectangle within the dialog at `dpi`.
RECT PartirLayoutBounds(PartirControl control, UINT dpi);

// Client size of the dialog.
inline constexpr int kPartirClientWidth = 388;
inline constexpr int kPartirClientHeight = 53;
