#include "ui/main/desktop_version_status.h"

#include <QList>
#include <QStringList>

namespace zentavo {

namespace {

// The dotted versionNumbers before the first blank; nothing when a piece is not a whole number.
std::optional<QList<qlonglong>> versionNumbers(const QString& version)
{
    const QString head = version.trimmed().section(QLatin1Char(' '), 0, 0);
    QList<qlonglong> result;
    for (const QString& piece : head.split(QLatin1Char('.'))) {
        bool ok = false;
        const qlonglong value = piece.toLongLong(&ok);
        if (!ok || piece.isEmpty() || !piece.front().isDigit())
            return std::nullopt;
        result.append(value);
    }
    return result;
}

} // namespace

bool DesktopVersionStatus::canUpdate(const QString& running) const
{
    if (!version_)
        return false;
    const std::optional<QList<qlonglong>> published = versionNumbers(*version_);
    const std::optional<QList<qlonglong>> current = versionNumbers(running);
    if (!published || !current)
        return false;
    for (qsizetype i = 0; i < published->size(); ++i) {
        const qlonglong have = i < current->size() ? current->at(i) : 0;
        if (have < published->at(i))
            return true;
        if (have > published->at(i))
            return false;
    }
    return false;
}

} // namespace zentavo
