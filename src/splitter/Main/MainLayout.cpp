/*
 * Holds one row per main-window control: the control, the control it sits in, its left, top, width
 * and height in design units, and its text and hint, either of which may be null. Every lookup
 * indexes the table by the enum's value, so the rows must stay in MainControl order. The text and
 * hint readers give an empty string for a null field. MainLayoutBounds turns a row's design
 * rectangle into pixels for a DPI, relative to its parent row's control.
 */
#include "splitter/Main/MainLayout.h"

#include "common/Dpi.h"

#include <cstddef>

namespace {

using C = MainControl;

// In the order of MainControl.
const MainLayoutRow kRows[] = {
    {C::MainForm, C::MainForm, 0, 0, kMainClientWidth, kMainClientHeight, nullptr, nullptr},
    {C::Paginas, C::MainForm, 5, 5, 659, 404, nullptr, nullptr},
    {C::Panel4, C::Paginas, 1, 17, 657, 384, nullptr, nullptr},
    {C::Panel5, C::Paginas, 1, 17, 656, 384, nullptr, nullptr},
    {C::Panel6, C::Paginas, 1, 17, 657, 384, nullptr, nullptr},
    {C::GDSLabel2, C::Panel4, 11, 8, 635, 32, nullptr, nullptr},
    {C::GDSLabel, C::Panel4, 10, 7, 635, 32, nullptr, nullptr},
    {C::ImageBevel, C::Panel4, 468, 45, 174, 149, nullptr, nullptr},
    {C::GDSStdImage, C::Panel4, 470, 47, 169, 144, nullptr, nullptr},
    {C::Label24, C::Panel4, 14, 65, 42, 13, "Archivo: ", nullptr},
    {C::FileEdt, C::Panel4, 64, 58, 359, 22, nullptr, nullptr},
    {C::FindFileBtn, C::Panel4, 430, 58, 20, 20, nullptr, "Selecciona el archivo a partir"},
    {C::GroupBox1, C::Panel4, 16, 91, 273, 70, "Tamaño de las partes:   ", nullptr},
    {C::ComboBox1, C::GroupBox1, 22, 25, 131, 21, nullptr, nullptr},
    {C::RadioButton1, C::GroupBox1, 184, 16, 60, 17, "Bytes", nullptr},
    {C::RadioButton2, C::GroupBox1, 184, 32, 60, 17, "Kb", nullptr},
    {C::RadioButton3, C::GroupBox1, 184, 48, 60, 17, "Mg", nullptr},
    {C::GroupBox2, C::Panel4, 296, 91, 129, 69, "Tamaño del original: ", nullptr},
    {C::OriginalFileSizeLbl, C::GroupBox2, 16, 24, 105, 13, "...", nullptr},
    {C::Bevel1, C::Panel4, 14, 164, 443, 9, nullptr, nullptr},
    {C::AddBtn, C::Panel4, 76, 173, 73, 25, "Aña&dir", "Añade el archivo actual a la lista de particiones."},
    {C::ClearListBtn, C::Panel4, 156, 173, 73, 25, "&Limpiar", "Limpia la lista de particiones."},
    {C::SplitBtn, C::Panel4, 236, 173, 73, 25, "&Partir", "Comienza el proceso de partición de archivos."},
    {C::CloseBtn, C::Panel4, 316, 173, 73, 25, "&Cerrar", nullptr},
    {C::ArchivosList, C::Panel4, 14, 208, 634, 152, nullptr, nullptr},
    {C::Bevel2, C::Panel4, 14, 361, 633, 9, nullptr, nullptr},
    {C::Memo3, C::Panel5, 43, 8, 570, 369, nullptr, nullptr},
    {C::Memo4, C::Panel6, 51, 8, 570, 369, nullptr, "Historia del programa."},
    {C::Panel7, C::Paginas, 1, 17, 657, 384, nullptr, nullptr},
    {C::JoinFileLbl, C::Panel7, 14, 23, 42, 13, "Archivo: ", nullptr},
    {C::JoinFileEdt, C::Panel7, 64, 16, 359, 22, nullptr, nullptr},
    {C::JoinFindBtn, C::Panel7, 430, 16, 20, 20, nullptr, "Selecciona una de las partes, o su suma SHA-256"},
    {C::JoinFoundBox, C::Panel7, 16, 50, 626, 220, "Partes encontradas: ", nullptr},
    {C::JoinNameCap, C::JoinFoundBox, 16, 24, 128, 13, "Archivo unido:", nullptr},
    {C::JoinNameLbl, C::JoinFoundBox, 150, 24, 460, 13, "...", nullptr},
    {C::JoinCountCap, C::JoinFoundBox, 16, 44, 128, 13, "Número de partes:", nullptr},
    {C::JoinCountLbl, C::JoinFoundBox, 150, 44, 460, 13, "...", nullptr},
    {C::JoinTotalCap, C::JoinFoundBox, 16, 64, 128, 13, "Tamaño total:", nullptr},
    {C::JoinTotalLbl, C::JoinFoundBox, 150, 64, 460, 13, "...", nullptr},
    {C::JoinPartCap, C::JoinFoundBox, 16, 84, 128, 13, "Tamaño de las partes:", nullptr},
    {C::JoinPartLbl, C::JoinFoundBox, 150, 84, 460, 13, "...", nullptr},
    {C::JoinCheckCap, C::JoinFoundBox, 16, 104, 128, 13, "Comprobación:", nullptr},
    {C::JoinCheckLbl, C::JoinFoundBox, 150, 104, 460, 26, "...", nullptr},
    {C::JoinProblemsCap, C::JoinFoundBox, 16, 136, 128, 13, "Problemas:", nullptr},
    {C::JoinProblemsLbl, C::JoinFoundBox, 150, 136, 460, 76, "...", nullptr},
    {C::JoinDestLbl, C::Panel7, 14, 289, 42, 13, "Destino: ", nullptr},
    {C::JoinDestEdt, C::Panel7, 64, 282, 359, 22, nullptr, nullptr},
    {C::JoinDestBtn, C::Panel7, 430, 282, 20, 20, nullptr, "Elige la carpeta donde se escribe el archivo unido"},
    {C::JoinBevel, C::Panel7, 14, 312, 633, 9, nullptr, nullptr},
    {C::JoinBtn, C::Panel7, 292, 324, 73, 25, "&Unir", "Une las partes en un archivo nuevo en la carpeta de destino."},
    {C::MailLbl, C::MainForm, 177, 415, 98, 13, "Contacta conmigo ...", nullptr},
    {C::WebLbl, C::MainForm, 373, 415, 94, 13, "Últimas versiones ...", "Visita mi página web."},
    {C::StatusBar1, C::MainForm, 0, 438, 670, 19, nullptr, nullptr},
};

// The check only counts rows: a missing or extra row fails to build, but two rows swapped still
// compile and would give each control the other's place, text and hint.
static_assert(sizeof kRows / sizeof kRows[0] == static_cast<size_t>(C::StatusBar1) + 1, "one row per control");

} // namespace

// No range check: the control must be a MainControl value no greater than StatusBar1, the last row
// that the count check ties to the table's end.
const MainLayoutRow& MainLayout(MainControl control) {
    return kRows[static_cast<size_t>(control)];
}

// A null text comes back empty, as for FileEdt. Stored texts come back whole, trailing blanks
// included: GroupBox1's "Tamaño de las partes:   " keeps its three.
std::string MainLayoutText(MainControl control) {
    return MainLayout(control).text ? MainLayout(control).text : "";
}

// A null hint comes back empty, as for CloseBtn; WebLbl gives "Visita mi página web.".
std::string MainLayoutHint(MainControl control) {
    return MainLayout(control).hint ? MainLayout(control).hint : "";
}

// The row's numbers are in the design's units; dpi::ScaleBounds maps them to the given DPI. For
// Paginas it receives 5, 5, 659 and 404.
RECT MainLayoutBounds(MainControl control, UINT dpi) {
    const MainLayoutRow& row = MainLayout(control);
    // The rectangle is relative to the control's parent row. For GDSLabel that parent is Panel4,
    // and callers that create it inside GDSLabel2 shift it themselves.
    return dpi::ScaleBounds(row.left, row.top, row.width, row.height, dpi);
}
