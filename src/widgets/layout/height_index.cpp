#include "widgets/layout/height_index.h"

#include <algorithm>

namespace zentavo {

namespace {

size_t lowBit(size_t i)
{
    return i & (~i + 1);
}

} // namespace

void HeightIndex::reset(int count, int height)
{
    const size_t n = static_cast<size_t>(std::max(0, count));
    // A view resets its list when it is given one and again when it measures it: the second
    // would rewrite every line with what is there.
    if (uniform_ == height && heights_.size() == n)
        return;
    uniform_ = height;
    heights_.assign(n, height);
    tree_.resize(n + 1);
    tree_[0] = 0;
    // Every line is as high as the others: each node covers lowbit(i) of them.
    for (size_t i = 1; i <= n; ++i)
        tree_[i] = static_cast<long long>(height) * static_cast<long long>(lowBit(i));
}

void HeightIndex::setHeight(int line, int height)
{
    int& current = heights_[static_cast<size_t>(line)];
    const long long delta = static_cast<long long>(height) - current;
    if (delta == 0)
        return;
    current = height;
    uniform_ = -1;
    for (size_t i = static_cast<size_t>(line) + 1; i < tree_.size(); i += lowBit(i))
        tree_[i] += delta;
}

long long HeightIndex::top(int line) const
{
    long long sum = 0;
    for (size_t i = static_cast<size_t>(std::clamp(line, 0, count())); i > 0; i -= lowBit(i))
        sum += tree_[i];
    return sum;
}

int HeightIndex::lineAt(long long y) const
{
    if (heights_.empty())
        return -1;
    // The number of lines whose bottom lies at or above y, found by descending the tree.
    size_t position = 0;
    long long remaining = y;
    size_t step = 1;
    while (step * 2 < tree_.size())
        step *= 2;
    for (; step > 0; step /= 2) {
        const size_t next = position + step;
        if (next < tree_.size() && tree_[next] <= remaining) {
            position = next;
            remaining -= tree_[next];
        }
    }
    return std::min(static_cast<int>(position), count() - 1);
}

} // namespace zentavo
