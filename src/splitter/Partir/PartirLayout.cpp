/*
 * Keeps the dialog's control table as a fixed array whose order matches PartirControl, so looking
 * up a control's row is a plain subscript and walking the array gives creation order. Bounds scale
 * a row's 96-dpi values to the dialog's DPI through dpi::ScaleBounds.
 */
#include "splitter/Partir/PartirLayout.h"

#include "common/Dpi.h"

#include <cstddef>
#include <iterator>

namespace {

using C = PartirControl;

// In the order of PartirControl.
const PartirLayoutRow kRows[] = {
    {C::Bevel1, 0, 0, kPartirClientWidth, kPartirClientHeight, "", ""},
    {C::Label1, 9, 10, 27, 13, "Total:", ""},
    {C::PB1, 48, 8, 330, 16, "", ""},
    {C::ResumeThreadBtn, 157, 29, 36, 20, "PARTIR_RESUME", "Continuar"},
    {C::StopThreadBtn, 157, 29, 36, 20, "PARTIR_PAUSE", "Pausa"},
    {C::TerminateThreadBtn, 197, 29, 36, 20, "PARTIR_STOP", "Detener"},
};

// This only counts the rows. PartirLayout also needs each row at its enum's position, and only the
// order of kRows keeps that.
static_assert(std::size(kRows) == static_cast<size_t>(C::TerminateThreadBtn) + 1, "one row per control");

} // namespace

const PartirLayoutRow* PartirLayoutBegin() {
    return std::begin(kRows);
}

const PartirLayoutRow* PartirLayoutEnd() {
    return std::end(kRows);
}

const PartirLayoutRow& PartirLayout(PartirControl control) {
    return kRows[static_cast<size_t>(control)];
}

RECT PartirLayoutBounds(PartirControl control, UINT dpi) {
    const PartirLayoutRow& row = PartirLayout(control);
    return dpi::ScaleBounds(row.left, row.top, row.width, row.height, dpi);
}
