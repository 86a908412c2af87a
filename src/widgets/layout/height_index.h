#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace zentavo {

// The heights of a long list of lines and where each line starts, for views that build only
// the lines near their viewport. Every line is as high as the list's estimate, or as its fixed
// lines' height (a list's headers), until it is given a height of its own (once it is built
// and measured); the index keeps only those lines, so making or resetting a list costs the
// lines given their own height since, never a walk over every line. A change of one line's
// height and the search for the line at a position cost a logarithm of the length (a Fenwick
// tree of the lines' differences from what they would be without their own height, all zero
// but for those lines).
class HeightIndex {
public:
    // `count` lines of `height` each, but for the lines of `fixedLines` (ascending, each
    // within the count), which are `fixedHeight` high.
    void reset(int count, int height, std::vector<int> fixedLines = {}, int fixedHeight = 0);
    // The same lines and fixed lines, every line's own height forgotten: the others are
    // `height` high.
    void resetHeights(int height);

    int count() const { return count_; }
    int height(int line) const;
    void setHeight(int line, int height);
    // The sum of the heights of the lines before `line`; the total at count().
    long long top(int line) const;
    long long total() const { return top(count()); }
    // The line that covers position `y`: the last line whose top is at or above it; 0 above
    // the first line, the last line below the end, -1 without lines.
    int lineAt(long long y) const;

private:
    // The height of a line without a height of its own.
    int defaultHeight(int line) const;
    // The fixed lines before `line`.
    long long fixedBefore(int line) const;
    // The sum of the differences of the lines before `line`.
    long long differenceBefore(int line) const;
    void addDifference(int line, long long difference);

    int count_ = 0;
    int height_ = 0;
    std::vector<int> fixed_;
    int fixedHeight_ = 0;
    // The lines given a height of their own: line to its height.
    std::unordered_map<int, int> own_;
    // tree_[i] sums the differences of lines (i - lowbit(i), i], counted from 1; zero where
    // no line in that stretch has a height of its own.
    std::vector<long long> tree_;
};

} // namespace zentavo
