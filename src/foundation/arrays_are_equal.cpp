#include "foundation/arrays_are_equal.h"

#include <algorithm>

namespace zentavo {

bool arraysAreEqual(const QStringList& first, const QStringList& second)
{
    if (first.size() != second.size())
        return false;
    QStringList a = first;
    QStringList b = second;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    // Element by element: joined texts can coincide for different lists ("ab","c" and "a","bc").
    return a == b;
}

} // namespace zentavo
