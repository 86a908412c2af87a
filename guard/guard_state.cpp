/*
 * Turns the account map into JSON and back, one entry per account with its uid and, if it has any,
 * its rules. Both directions must agree on these keys. load gives either the complete state or
 * none, so a damaged entry cannot quietly drop an account.
 */
#include "guard/guard_state.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cmath>
#include <limits>

namespace zentavo {

std::optional<GuardState> GuardState::load(const QString& path)
{
    GuardState state;
    QFile file(path);
    if (!file.exists())
        return state;
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject())
        return std::nullopt;
    const QJsonArray accounts = document.object().value(QStringLiteral("accounts")).toArray();
    for (const QJsonValue& value : accounts) {
        const QJsonObject account = value.toObject();
        // An entry that is not an object has no uid and fails the test below. The range is checked
        // before the cast, as converting a double outside uint's range is undefined: 1000 passes,
        // -1 and 1000.5 do not.
        const QJsonValue uid = account.value(QStringLiteral("uid"));
        // A whole number in the range of account ids (what save writes); anything else is no account.
        if (!uid.isDouble() || uid.toDouble() < 0 || uid.toDouble() > double(std::numeric_limits<uint>::max())
            || uid.toDouble() != std::floor(uid.toDouble()))
            return std::nullopt;
        std::optional<CompiledWebRules> rules;
        if (account.value(QStringLiteral("rules")).isObject()) {
            rules = CompiledWebRules::fromJson(account.value(QStringLiteral("rules")).toObject());
            if (!rules)
                return std::nullopt;
        }
        // Absent rules are kept as an enrolled account without rules. If a uid occurs twice, the
        // later entry wins.
        state.accounts.insert(static_cast<uint>(uid.toDouble()), rules);
    }
    return state;
}

bool GuardState::save(const QString& path) const
{
    QJsonArray array;
    for (auto it = accounts.begin(); it != accounts.end(); ++it) {
        QJsonObject account { { QStringLiteral("uid"), static_cast<qint64>(it.key()) } };
        if (it.value())
            account.insert(QStringLiteral("rules"), it.value()->toJson());
        array.append(account);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(
        QJsonDocument(QJsonObject { { QStringLiteral("accounts"), array } }).toJson(QJsonDocument::Compact));
    // QSaveFile remembers a failed write and then refuses to commit, so this result covers the
    // write above too, and the previous file stays in place.
    return file.commit();
}

} // namespace zentavo
