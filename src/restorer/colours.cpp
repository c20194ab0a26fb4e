#include "restorer/colours.h"

namespace {

constexpr int kMinimumContrast = 45; // 4.5:1

// The standard look's own colours.
constexpr COLORREF kLightGrey = RGB(192, 192, 192);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The dark look's.
constexpr COLORREF kDarkFace = RGB(32, 32, 32);
constexpr COLORREF kDarkFill = RGB(58, 58, 58);
constexpr COLORREF kDarkText = RGB(240, 240, 240);
constexpr COLORREF kDarkHotText = RGB(110, 180, 255);
constexpr COLORREF kDarkEdgeLight = RGB(110, 110, 110);
constexpr COLORREF kDarkEdgeShadow = RGB(12, 12, 12);

// The restorer's own colour where it keeps its contrast to what lies behind it, the system's if not.
COLORREF Touch(COLORREF own, COLORREF behind, COLORREF system) {
    return colour::ContrastAtLeast(own, behind, kMinimumContrast) ? own : system;
}

} // namespace

RestorerColours ChooseRestorerColours(const colour::ModeInputs& inputs, SystemColour system) {
    RestorerColours c = {};
    c.mode = colour::ModeOf(inputs);
    c.edgeLight = system(COLOR_BTNHIGHLIGHT);
    c.edgeShadow = system(COLOR_BTNSHADOW);
    c.systemEdges = true;
    c.bannerPicture = true;
    switch (c.mode) {
        case colour::Mode::Standard:
            c.face = system(COLOR_BTNFACE);
            c.text = Touch(kBlack, c.face, system(COLOR_BTNTEXT));
            // The grey and the blue are the restorer's own; fixed together, they always keep their contrast.
            c.fill = kLightGrey;
            c.fillText = kBlack;
            c.hotFill = kLightGrey;
            c.hotText = kBlue;
            break;
        case colour::Mode::HighContrast:
            // The system's pairs only: a button under the pointer is highlighted as the system highlights.
            c.face = system(COLOR_BTNFACE);
            c.text = system(COLOR_BTNTEXT);
            c.fill = c.face;
            c.fillText = c.text;
            c.hotFill = system(COLOR_HIGHLIGHT);
            c.hotText = system(COLOR_HIGHLIGHTTEXT);
            c.bannerPicture = false;
            break;
        case colour::Mode::Dark:
            c.face = kDarkFace;
            c.text = kDarkText;
            c.fill = kDarkFill;
            c.fillText = kDarkText;
            c.hotFill = kDarkFill;
            c.hotText = kDarkHotText;
            c.edgeLight = kDarkEdgeLight;
            c.edgeShadow = kDarkEdgeShadow;
            c.systemEdges = false;
            break;
    }
    return c;
}
