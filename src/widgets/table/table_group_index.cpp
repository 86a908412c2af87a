#include "widgets/table/table_group_index.h"

#include <algorithm>

namespace zentavo {

// The group must exist, as the index is not checked. The last group ends at the row count.
TableGroup TableGroupIndex::group(int group) const
{
    const size_t at = static_cast<size_t>(group);
    const int start = starts_[at];
    const int end = at + 1 < starts_.size() ? starts_[at + 1] : rowCount_;
    return TableGroup { .start = start, .count = end - start, .totals = totals_.value(group) };
}

int TableGroupIndex::groupOfRow(int row) const
{
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), row);
    return static_cast<int>(after - starts_.begin()) - 1;
}

std::vector<int> TableGroupIndex::headerLines() const
{
    std::vector<int> lines;
    lines.reserve(starts_.size());
    for (size_t g = 0; g < starts_.size(); ++g)
        lines.push_back(starts_[g] + static_cast<int>(g));
    return lines;
}

TableGroupIndex::Line TableGroupIndex::line(int line) const
{
    // The last group whose header line is at or before `line`; header lines are start + group.
    int low = 0;
    int high = groupCount();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (starts_[static_cast<size_t>(middle)] + middle <= line)
            low = middle + 1;
        else
            high = middle;
    }
    const int group = low - 1;
    if (group < 0)
        return Line { .group = -1, .row = line };
    if (starts_[static_cast<size_t>(group)] + group == line)
        return Line { .group = group, .row = -1 };
    return Line { .group = group, .row = line - group - 1 };
}

int TableGroupIndex::lineOfRow(int row) const
{
    return row + groupOfRow(row) + 1;
}

QVariant TableGroupIndex::totals(
    int group, const std::function<QVariant(int start, int count)>& compute) const
{
    const auto found = totals_.constFind(group);
    if (found != totals_.constEnd())
        return *found;
    const TableGroup rows = this->group(group);
    const QVariant computed = compute ? compute(rows.start, rows.count) : QVariant();
    // An invalid result is stored too, so compute is not asked again for this group.
    totals_.insert(group, computed);
    return computed;
}

} // namespace zentavo
