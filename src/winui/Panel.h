// A plain panel: a coloured area without caption that holds other controls (the pages of a tab strip).
#pragma once

#include "winui/Container.h"

namespace winui {

class Panel : public Container {
public:
    bool Create(HWND parent, int left, int top, int width, int height, bool visible = true);
};

} // namespace winui
