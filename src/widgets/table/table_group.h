#pragma once

#include <QVariant>

namespace zentavo {

// One group of a table's shown rows: `count` rows from `start`, under one header, and the
// totals the screen computed over them (invalid when it computes none).
struct TableGroup {
    int start = 0;
    int count = 0;
    QVariant totals {};
};

} // namespace zentavo
