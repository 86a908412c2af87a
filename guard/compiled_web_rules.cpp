/*
 * Converts an account's compiled rules to a JSON object and back. Both directions take the mode's
 * text from modeName(), so what is written can be read again. fromJson() is strict about the mode
 * and the domains, which decide what is enforced, and lenient about the three maps: a missing one
 * is left empty.
 */
#include "guard/compiled_web_rules.h"

#include <QJsonArray>

namespace zentavo {

QString CompiledWebRules::modeName(Mode mode)
{
    switch (mode) {
    case Mode::blockSome:
        return QStringLiteral("RESTRICT_SOME_WEBSITES");
    case Mode::allowSome:
        return QStringLiteral("ALLOW_SOME_WEBSITES");
    // allowAll leaves the switch for the return below, which so also covers a value outside the
    // enum.
    case Mode::allowAll:
        break;
    }
    return QStringLiteral("ALL_WEBSITES_ALLOWED");
}

QJsonObject CompiledWebRules::toJson() const
{
    QJsonObject versions;
    for (auto it = categoryVersions.begin(); it != categoryVersions.end(); ++it)
        versions.insert(it.key(), it.value());
    QJsonObject categoryObject;
    for (auto it = categories.begin(); it != categories.end(); ++it)
        categoryObject.insert(it.key(), it.value());
    QJsonObject idObject;
    for (auto it = ids.begin(); it != ids.end(); ++it)
        idObject.insert(it.key(), it.value());
    return QJsonObject { { QStringLiteral("mode"), modeName(mode) },
        { QStringLiteral("domains"), QJsonArray::fromStringList(domains) },
        { QStringLiteral("categoryVersions"), versions }, { QStringLiteral("categories"), categoryObject },
        { QStringLiteral("ids"), idObject } };
}

std::optional<CompiledWebRules> CompiledWebRules::fromJson(const QJsonObject& object)
{
    CompiledWebRules rules;
    const QString mode = object.value(QStringLiteral("mode")).toString();
    // A missing or unknown mode matches none of the three names and gives no rules at all; falling
    // back to allowAll would silently lift the restrictions.
    if (mode == modeName(Mode::blockSome))
        rules.mode = Mode::blockSome;
    else if (mode == modeName(Mode::allowSome))
        rules.mode = Mode::allowSome;
    else if (mode != modeName(Mode::allowAll))
        return std::nullopt;
    const QJsonValue domains = object.value(QStringLiteral("domains"));
    if (!domains.isArray())
        return std::nullopt;
    for (const QJsonValue& domain : domains.toArray()) {
        if (!domain.isString())
            return std::nullopt;
        // The stored order is kept, as enforcesLike() compares the lists in order.
        rules.domains.append(domain.toString());
    }
    const QJsonObject versions = object.value(QStringLiteral("categoryVersions")).toObject();
    // A version that is not a whole number is stored as 0 and does not fail the read.
    for (auto it = versions.begin(); it != versions.end(); ++it)
        rules.categoryVersions.insert(it.key(), it.value().toInt());
    const QJsonObject categories = object.value(QStringLiteral("categories")).toObject();
    for (auto it = categories.begin(); it != categories.end(); ++it)
        rules.categories.insert(it.key(), it.value().toString());
    const QJsonObject ids = object.value(QStringLiteral("ids")).toObject();
    for (auto it = ids.begin(); it != ids.end(); ++it)
        rules.ids.insert(it.key(), it.value().toString());
    return rules;
}

} // namespace zentavo
