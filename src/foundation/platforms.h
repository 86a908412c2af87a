#pragma once

#include <QList>
#include <QString>

namespace zentavo {

// The platforms release notes are written for, as (id, name) rows in their fixed order.
class Platforms {
public:
    struct Row {
        int id;
        QString name;
    };

    Platforms() = delete;

    static const QList<Row>& rows();
    // The name of the first row with `id`, or "Unknown" when no row has it.
    static QString getNameForId(int id);
};

} // namespace zentavo
