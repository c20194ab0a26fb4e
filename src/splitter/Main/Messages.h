// The splitter's message table, the caption of its boxes and the one operation that shows a box.
#pragma once

#include <string>

// Box styles used with the table (sums of MB_* flags).
constexpr int kFlagsYesNoQuestion = 36;       // MB_YESNO | MB_ICONQUESTION
constexpr int kFlagsYesNoCancelQuestion = 35; // MB_YESNOCANCEL | MB_ICONQUESTION
constexpr int kFlagsExclamation = 48;         // MB_OK | MB_ICONEXCLAMATION
constexpr int kFlagsInformation = 64;         // MB_OK | MB_ICONINFORMATION

constexpr int kMessageCount = 9;

// Refusals of the main window, numbered after the table's nine: sizes the 32-bit worker cannot handle.
constexpr int kMessagePartSizeTooSmall = 10; // the part size rounds to less than one byte
constexpr int kMessagePartSizeTooLarge = 11; // the part size rounds to 2 GiB or more
constexpr int kMessageFileTooLarge = 12;     // the picked file holds 2 GiB or more

// Text of message number 1 to 9, in the ANSI code page. Fixed for the life of the program.
const char* MessageText(int number);

// "Fragmo XL [ <maker> ]": the caption of every box the splitter shows.
const std::string& BoxCaption();

// Shows message number under the box caption with the given style flags, application-modal, and returns the
// button pressed (IDOK 1, IDCANCEL 2, IDYES 6, IDNO 7), or 0 when the box could not be shown. UI thread only.
int ShowMessageNo(int number, int flags);
