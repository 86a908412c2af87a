#include "foundation/localisation_payload.h"

#include <QFile>

#include <nlohmann/json.hpp>

namespace zentavo {

namespace {

QString text(const nlohmann::json& value)
{
    const auto& string = value.get_ref<const std::string&>();
    return QString::fromUtf8(string.data(), static_cast<qsizetype>(string.size()));
}

QByteArray resource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

std::optional<LocalisationTable> LocalisationPayload::parse(const QByteArray& payload, LangEnum language)
{
    const nlohmann::json document = nlohmann::json::parse(
        payload.constBegin(), payload.constEnd(), nullptr, /*allow_exceptions=*/false);
    if (!document.is_object())
        return std::nullopt;
    const auto items = document.find("items");
    if (items == document.end() || !items->is_array())
        return std::nullopt;

    LocalisationTable entries;
    entries.reserve(static_cast<qsizetype>(items->size()));
    for (const nlohmann::json& row : *items) {
        if (!row.is_array() || row.size() < 3)
            continue;
        if (!row[0].is_string() || !row[1].is_string() || !row[2].is_string())
            return std::nullopt;
        QString pageKey = text(row[0]);
        QString textKey = text(row[1]);
        QString joined = pageKey + QStringLiteral("::") + textKey;
        entries.insert(std::move(joined),
            LocalisationNew(std::move(pageKey), std::move(textKey), text(row[2]), language));
    }
    return entries;
}

QByteArray LocalisationPayload::bundledEnglishPayload()
{
    return resource(QStringLiteral(":/localisations/en.json"));
}

QByteArray LocalisationPayload::bundledManifest()
{
    return resource(QStringLiteral(":/localisations/manifest.json"));
}

} // namespace zentavo
