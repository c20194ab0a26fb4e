// The splitter's message table, the caption of its boxes and the one operation that shows a box. Every unit
// of the splitter reads it: the main window's boxes and status texts, the worker's prompts, the restorer's name,
// and the progress dialog, whose message after a failed run (RunFailureText) is shown through ShowMessageText.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

// The table's texts by number. 1 to 9: the worker's folder browser (1) and question (9), the main window's boxes
// about a picked file and a typed size (2, 7, 8), the pieces of the restorer's name (3, 4) and the status bar's
// counts (5, 6). 10 to 12: a part size refused at Add. 13 to 18: a dropped thing that is no file, and the box that
// names the dropped files that were not taken, with the reason after each name (16 to 18).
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
    TooManyParts = 12,  // the file would need more parts than a restorer counts
    NotAFile = 13,      // "%s": a dropped folder or other thing that is no file
    FilesNotTaken = 14, // heads the list of dropped files that were not added: "%s" is the list
    PartSizeFirst = 15, // several files dropped with no usable part size: "%s" is the list of the others
    // Why a dropped file was not added: follows its name in those lists.
    WhyNotAFile = 16,
    WhyCannotAccess = 17,
    WhyTooManyParts = 18,
    // A join (the "Unir" page and the console): how it ended (19 to 27), the step that failed (28 to 35), what
    // is wrong with a set (36 to 44) and where its check comes from (45 to 47). Several "%s" are filled in order.
    JoinedVerified = 19,   // "%s": the joined file
    JoinedUnproven = 20,   // "%s": the joined file
    JoinDamaged = 21,      // "%s": the joined file's name
    JoinNotWhole = 22,     // "%s": the joined file's name, then the problems, one a line
    JoinTargetExists = 23, // "%s": the file already there
    JoinTooLarge = 24,     // the file, its size, the largest file the drive holds
    JoinNoRoom = 25,       // the file, its size, the free bytes
    JoinFailed = 26,       // the step (28 to 35), the system's reason
    JoinStopped = 27,
    JoinNoMemory = 28,
    JoinCreateTemporary = 29, // "%s": the folder
    JoinOpenPart = 30,        // "%s": the part
    JoinReadPart = 31,
    JoinPartChanged = 32,
    JoinWriteTarget = 33, // "%s": the joined file
    JoinFinishTarget = 34,
    JoinRenameTarget = 35,
    JoinMissingPart = 36,  // "%s": the part
    JoinWrongSize = 37,    // the part, its bytes, the part size
    JoinLastTooLarge = 38, // the part, its bytes, the part size
    JoinEmptyPart = 39,    // the part
    JoinSizeDiffers = 40,  // the parts' sum, the size recorded
    JoinTooManyParts = 41,
    JoinChecksumUnusable = 42, // the checksum file
    JoinRestorerUnusable = 43, // the restorer
    JoinMoreProblems = 44,     // how many more
    JoinCheckSha256 = 45,      // the checksum file
    JoinCheckRestorer = 46,    // the restorer
    JoinCheckSizeOnly = 47,
    JoinLeftBehind = 48, // a temporary file that could not be removed
    JoinStartWorker = 49,
    JoinNoSet = 50,        // the page's file is no part of a set
    JoinNoProblems = 51,   // the page's set has no problem
    JoinChooseFolder = 52, // caption of the destination's folder browser: "%s" the joined file's name
};

// The text of a message, in UTF-8 as every text the windows take; fixed for the life of the program. An empty
// text for a number outside the table.
const char* MessageText(Message number);

// The text with its "%s" or "%d" replaced by value.
std::string MessageWith(Message number, const std::string& value);
std::string MessageWith(Message number, long long value);
// The text with each "%s" replaced by the next of values, in order.
std::string MessageWith(Message number, std::initializer_list<std::string> values);

// A byte count with a point between each group of three digits: "4.294.967.295".
std::string GroupedNumber(unsigned long long value);

// "Fragmo XL [ <maker> ]": the caption of every box the splitter shows.
const std::string& BoxCaption();

// Shows a message under the box caption with the given MB_* flags, application-modal, and returns the button
// pressed (IDOK, IDCANCEL, IDYES, IDNO), or 0 when the box could not be shown. UI thread only.
int ShowMessageNo(Message number, UINT flags);
// The same for a text made from the table (MessageWith).
int ShowMessageText(const std::string& text, UINT flags);
