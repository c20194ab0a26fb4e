// Where the split worker reads its batch: the main window's list, or a fixed list of files given by the caller.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace winui {
class ListView;
}

// The rows of a run, read from the worker's thread. Each row is a file to split, its part size as the batch
// list carries it (CarryPartSize(bytes).text), so the worker reads both sources the same way, and the file's
// size when it was taken into the list, which the whole run's progress starts from.
class SplitRows {
public:
    virtual ~SplitRows() = default;
    virtual int RowCount() const = 0;
    virtual std::string Path(int row) const = 0;
    virtual std::string PartSizeText(int row) const = 0;
    virtual int64_t ListedSize(int row) const = 0;
};

// The main window's batch list: column 0 is the path, sub-item 0 the part size, sub-item 1 the size in plain
// digits; the texts are fetched from the UI thread's control by message.
class ListViewRows : public SplitRows {
public:
    explicit ListViewRows(winui::ListView& listView) : listView_(listView) {}
    int RowCount() const override;
    std::string Path(int row) const override;
    std::string PartSizeText(int row) const override;
    int64_t ListedSize(int row) const override;

private:
    winui::ListView& listView_;
};

// A list of files fixed before the run starts; it must not change while the worker reads it.
class FixedSplitRows : public SplitRows {
public:
    struct Row {
        std::string path;
        std::string partSizeText;
        int64_t size = 0;
    };
    explicit FixedSplitRows(std::vector<Row> rows) : rows_(std::move(rows)) {}
    int RowCount() const override { return static_cast<int>(rows_.size()); }
    std::string Path(int row) const override { return rows_.at(static_cast<size_t>(row)).path; }
    std::string PartSizeText(int row) const override { return rows_.at(static_cast<size_t>(row)).partSizeText; }
    int64_t ListedSize(int row) const override { return rows_.at(static_cast<size_t>(row)).size; }

private:
    std::vector<Row> rows_;
};
