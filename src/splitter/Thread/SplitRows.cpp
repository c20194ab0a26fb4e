/*
 * Reads each row's path, part-size text and listed size from the list view's caption and its first
 * two sub-items.
 */
#include "splitter/Thread/SplitRows.h"

#include "winui/ListView.h"

#include <cstdlib>

int ListViewRows::RowCount() const {
    return listView_.RowCount();
}

std::string ListViewRows::Path(int row) const {
    return listView_.Caption(row);
}

std::string ListViewRows::PartSizeText(int row) const {
    return listView_.SubItem(row, 0);
}

// Text without leading digits parses as 0, and SplitAll counts any size below one as zero bytes.
int64_t ListViewRows::ListedSize(int row) const {
    return std::strtoll(listView_.SubItem(row, 1).c_str(), nullptr, 10);
}
