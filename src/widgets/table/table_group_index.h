#pragma once

#include "widgets/table/table_group.h"

#include <QHash>
#include <QVariant>

#include <functional>
#include <vector>

namespace zentavo {

// Where the groups of a shown list start, found once per shown list, and the list's lines:
// each group's header right before its first row. Answers which line shows which header or
// row by binary search, and keeps each group's totals once computed.
class TableGroupIndex {
public:
    // A row shown on a line, or a group's header (row -1).
    struct Line {
        int group = -1;
        int row = -1;
        bool isHeader() const { return row < 0; }
    };

    TableGroupIndex() = default;
    // The groups of `rowCount` rows: one starts at each row for which `startsGroup` answers
    // true, asked once per row in order.
    template <class StartsGroup> static TableGroupIndex find(int rowCount, const StartsGroup& startsGroup)
    {
        TableGroupIndex index;
        index.rowCount_ = rowCount;
        for (int i = 0; i < rowCount; ++i) {
            if (startsGroup(i))
                index.starts_.push_back(i);
        }
        return index;
    }

    // `rowCount` rows in no group.
    static TableGroupIndex ungrouped(int rowCount)
    {
        TableGroupIndex index;
        index.rowCount_ = rowCount;
        return index;
    }

    int rowCount() const { return rowCount_; }
    int groupCount() const { return static_cast<int>(starts_.size()); }
    // The rows before the first group, which have no header.
    int ungroupedRows() const { return starts_.empty() ? rowCount_ : starts_.front(); }
    // The group's rows; its totals once computed.
    TableGroup group(int group) const;
    // The group's first row and its number of rows, without its totals: asked once per group
    // whenever a list is laid out.
    int groupStart(int group) const { return starts_[static_cast<size_t>(group)]; }
    int groupSize(int group) const
    {
        const size_t at = static_cast<size_t>(group);
        return (at + 1 < starts_.size() ? starts_[at + 1] : rowCount_) - starts_[at];
    }
    // The group the row belongs to, or -1 before the first group.
    int groupOfRow(int row) const;

    int lineCount() const { return rowCount_ + groupCount(); }
    // The lines of the headers, ascending.
    std::vector<int> headerLines() const;
    Line line(int line) const;
    int lineOfRow(int row) const;

    // The group's totals: `compute(start, count)` the first time they are asked for.
    QVariant totals(int group, const std::function<QVariant(int start, int count)>& compute) const;

private:
    int rowCount_ = 0;
    std::vector<int> starts_;
    mutable QHash<int, QVariant> totals_;
};

} // namespace zentavo
