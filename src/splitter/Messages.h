// The splitter's message table, the caption of its boxes and the one operation that shows a box. Every unit
// of the splitter reads it: the main window's prompts, the worker's question and the restorer's names.
#pragma once

#include <windows.h>

#include <string>

// The table's texts by number: 1 to 9 are the prompts and text pieces, 10 and up the main window's refusals.
enum class Message : int {
    ChooseFolder = 1,     // caption of the folder browser: "... de los trozos de: %s"
    ReadOnlyQuestion = 2, // the picked file is read-only; MB_YESNO | MB_ICONQUESTION
    RestorerPrefix = 3,   // "Restaurador de ": the restorer's file name and title begin with it
    RestorerExtension = 4,
    FilesToSplit = 5,     // status panel 0: "Archivos a partir: "%d""
    TotalParts = 6,       // status panel 1: "Se harán un total de "%d" partes"
    CannotAccessFile = 7, // the picked file cannot be opened; MB_ICONEXCLAMATION
    NotANumber = 8,       // the typed part size is no number; MB_ICONINFORMATION
    NoFolderChosen = 9,   // the worker's question; MB_YESNOCANCEL | MB_ICONQUESTION
    PartSizeTooSmall = 10,
    PartSizeTooLarge = 11,
    FileTooLarge = 12,
};

// The text of a message, in the ANSI code page; fixed for the life of the program. An empty text for a number
// outside the table.
const char* MessageText(Message number);

// The text with its "%s" or "%d" replaced by value.
std::string MessageWith(Message number, const std::string& value);
std::string MessageWith(Message number, long long value);

// "Fragmo XL [ <maker> ]": the caption of every box the splitter shows.
const std::string& BoxCaption();

// Shows a message under the box caption with the given MB_* flags, application-modal, and returns the button
// pressed (IDOK, IDCANCEL, IDYES, IDNO), or 0 when the box could not be shown. UI thread only.
int ShowMessageNo(Message number, UINT flags);
