#pragma once

#include <cstddef>
#include <vector>

namespace zentavo {

// The heights of a long list of lines and where each line starts, for views that build only
// the lines near their viewport: a change of one line's height and the search for the line at
// a position both cost a logarithm of the length, never a walk over every line (a Fenwick
// tree of the heights).
class HeightIndex {
public:
    // `count` lines of `height` each.
    void reset(int count, int height);

    int count() const { return static_cast<int>(heights_.size()); }
    int height(int line) const { return heights_[static_cast<std::size_t>(line)]; }
    void setHeight(int line, int height);
    // The sum of the heights of the lines before `line`; the total at count().
    long long top(int line) const;
    long long total() const { return top(count()); }
    // The line that covers position `y`: the last line whose top is at or above it; 0 above
    // the first line, the last line below the end, -1 without lines.
    int lineAt(long long y) const;

private:
    std::vector<int> heights_;
    // The height every line has had since the last reset, while no line was given another
    // (then resetting to the same again changes nothing); -1 once one was.
    int uniform_ = -1;
    // tree_[i] sums the heights of lines (i - lowbit(i), i], counted from 1.
    std::vector<long long> tree_;
};

} // namespace zentavo
