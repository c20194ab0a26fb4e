#include "splitter/Thread/SplitRows.h"

#include "winui/ListView.h"

int ListViewRows::RowCount() const {
    return listView_.RowCount();
}

std::string ListViewRows::Path(int row) const {
    return listView_.Caption(row);
}

std::string ListViewRows::PartSizeText(int row) const {
    return listView_.SubItem(row, 0);
}
