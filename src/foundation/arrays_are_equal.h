#pragma once

#include <QStringList>

namespace zentavo {

// Whether two lists hold the same texts, as many times each, in any order. The callers'
// lists are left as they are.
bool arraysAreEqual(const QStringList& first, const QStringList& second);

} // namespace zentavo
