/*
 * Loads one category's domain list from its JSON file and returns either the whole list or a text
 * saying why there is none. read() checks the id, opens the file and hands its bytes to parse(),
 * which gives up at the first wrong part, so a partly filled list is never returned. Nothing is
 * cached: each read() goes to the file again.
 */
#include "guard/category_lists.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace zentavo {

CategoryLists::CategoryLists(QString folder)
    : folder_(std::move(folder))
{
}

bool CategoryLists::validId(const QString& id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return pattern.match(id).hasMatch();
}

CategoryLists::Read CategoryLists::read(const QString& id) const
{
    // The id becomes part of a path, so it is checked before the file name is built; "a/b" fails
    // here on its slash.
    if (!validId(id))
        return { std::nullopt, QStringLiteral("malformed: the id \"%1\" names no list").arg(id) };
    QFile file(QDir(folder_).filePath(id + QStringLiteral(".json")));
    if (!file.open(QIODevice::ReadOnly))
        return { std::nullopt, QStringLiteral("missing: no list of the category \"%1\"").arg(id), true };
    return parse(id, file.readAll());
}

CategoryLists::Read CategoryLists::parse(const QString& id, const QByteArray& json)
{
    const auto malformed = [&id](const QString& why) {
        return Read { std::nullopt, QStringLiteral("malformed: the list of \"%1\" %2").arg(id, why) };
    };
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return malformed(QStringLiteral("is not a JSON object"));
    const QJsonObject object = document.object();
    if (object.value(QStringLiteral("id")).toString() != id)
        return malformed(QStringLiteral("names another id"));
    const QJsonValue version = object.value(QStringLiteral("version"));
    // toInt() gives 0 for a number that is not a whole int, so 2.5 is compared with 0 and refused,
    // while 3.0 passes as 3.
    if (!version.isDouble() || version.toDouble() != static_cast<double>(version.toInt()))
        return malformed(QStringLiteral("has no whole version"));
    const QJsonValue domains = object.value(QStringLiteral("domains"));
    if (!domains.isArray())
        return malformed(QStringLiteral("has no domain array"));
    List list { id, version.toInt(), {} };
    const QJsonArray array = domains.toArray();
    list.domains.reserve(array.size());
    for (const QJsonValue& domain : array) {
        if (!domain.isString())
            return malformed(QStringLiteral("holds a domain that is not a text"));
        list.domains.append(domain.toString());
    }
    return { std::move(list), {} };
}

} // namespace zentavo
