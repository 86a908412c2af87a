#include "widgets/layout/height_index.h"

#include <algorithm>

namespace zentavo {

namespace {

size_t lowBit(size_t i)
{
    return i & (~i + 1);
}

} // namespace

void HeightIndex::reset(int count, int height, std::vector<int> fixedLines, int fixedHeight)
{
    resetHeights(height);
    count_ = std::max(0, count);
    fixed_ = std::move(fixedLines);
    fixedHeight_ = fixedHeight;
    // The tree holds only zeros now, so it is as good for any count: growing it adds zeros.
    tree_.resize(static_cast<size_t>(count_) + 1);
}

void HeightIndex::resetHeights(int height)
{
    // Each line given its own height takes its difference out of the tree again.
    for (const auto& [line, own] : own_)
        addDifference(line, -(static_cast<long long>(own) - defaultHeight(line)));
    own_.clear();
    height_ = height;
}

int HeightIndex::defaultHeight(int line) const
{
    return std::binary_search(fixed_.begin(), fixed_.end(), line) ? fixedHeight_ : height_;
}

int HeightIndex::height(int line) const
{
    const auto found = own_.find(line);
    return found == own_.end() ? defaultHeight(line) : found->second;
}

void HeightIndex::setHeight(int line, int height)
{
    const int current = this->height(line);
    if (height == current)
        return;
    if (height == defaultHeight(line))
        own_.erase(line);
    else
        own_[line] = height;
    addDifference(line, static_cast<long long>(height) - current);
}

void HeightIndex::addDifference(int line, long long difference)
{
    for (size_t i = static_cast<size_t>(line) + 1; i < tree_.size(); i += lowBit(i))
        tree_[i] += difference;
}

long long HeightIndex::fixedBefore(int line) const
{
    return std::lower_bound(fixed_.begin(), fixed_.end(), line) - fixed_.begin();
}

long long HeightIndex::differenceBefore(int line) const
{
    long long sum = 0;
    for (size_t i = static_cast<size_t>(line); i > 0; i -= lowBit(i))
        sum += tree_[i];
    return sum;
}

long long HeightIndex::top(int line) const
{
    const int clamped = std::clamp(line, 0, count_);
    const long long fixed = fixedBefore(clamped);
    return (clamped - fixed) * height_ + fixed * fixedHeight_ + differenceBefore(clamped);
}

int HeightIndex::lineAt(long long y) const
{
    if (count_ == 0)
        return -1;
    // The last line whose top lies at or above y: tops only grow along the list.
    int low = 0;
    int high = count_ - 1;
    const long long at = std::max(0LL, y);
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (top(middle) <= at)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

} // namespace zentavo
