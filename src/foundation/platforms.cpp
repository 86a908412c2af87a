#include "foundation/platforms.h"

namespace zentavo {

const QList<Platforms::Row>& Platforms::rows()
{
    static const QList<Row> table {
        { 0, QStringLiteral("All platforms") },
        { 1, QStringLiteral("Android") },
        { 2, QStringLiteral("iOS") },
        { 3, QStringLiteral("Darwin") },
        { 4, QStringLiteral("Win32") },
        { 5, QStringLiteral("Zentavo Box") },
    };
    return table;
}

QString Platforms::getNameForId(int id)
{
    for (const Row& row : rows()) {
        if (row.id == id)
            return row.name;
    }
    return QStringLiteral("Unknown");
}

} // namespace zentavo
