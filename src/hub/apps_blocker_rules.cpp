#include "hub/apps_blocker_rules.h"

namespace zentavo {

namespace {

QSet<QString> normalised(const QStringList& names)
{
    QSet<QString> set;
    set.reserve(names.size());
    for (const QString& name : names) {
        const QString normal = AppsBlockerRules::normalizeAppName(name);
        if (!normal.isEmpty())
            set.insert(normal);
    }
    return set;
}

} // namespace

AppsBlockerRules::AppsBlockerRules(
    const QStringList& blocked, const QStringList& allowed, const QStringList& protectedNames)
    : blocked_(normalised(blocked))
    , allowed_(normalised(allowed))
    , protected_(normalised(protectedNames))
{
}

QString AppsBlockerRules::normalizeAppName(const QString& name)
{
    return name.toLower().remove(QStringLiteral(".exe"));
}

QStringList AppsBlockerRules::offending(const QStringList& running) const
{
    QStringList result;
    if (isEmpty())
        return result;
    for (const QString& name : running) {
        const QString normal = normalizeAppName(name);
        if (normal.isEmpty() || protected_.contains(normal))
            continue;
        if ((!blocked_.isEmpty() && blocked_.contains(normal))
            || (!allowed_.isEmpty() && !allowed_.contains(normal)))
            result.append(name);
    }
    return result;
}

QString AppsBlockerRules::blockedNotificationBody(const QStringList& offending)
{
    QStringList names;
    names.reserve(offending.size());
    for (const QString& name : offending)
        names.append(normalizeAppName(name));
    return names.join(QStringLiteral(", "))
        + (offending.size() == 1 ? QStringLiteral(" is") : QStringLiteral(" are"))
        + QStringLiteral(" blocked");
}

int AppsBlockerRules::nextPassCounter(int passCounter)
{
    return passCounter < syncEveryPasses - 1 ? passCounter + 1 : 0;
}

} // namespace zentavo
