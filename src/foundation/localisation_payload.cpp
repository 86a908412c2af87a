/*
 * Turns a text export into a lookup table and reads the exports and the manifest bundled as Qt
 * resources. An export is a JSON object whose "items" array holds rows of page key, text key and
 * text. JSON is parsed with exceptions off, so malformed input shows up as a value that is not an
 * object, and the type checks catch it.
 */
#include "foundation/localisation_payload.h"

#include <QFile>
#include <QSet>

#include <nlohmann/json.hpp>

namespace zentavo {

namespace {

// The value must be a string, which callers check first; get_ref throws for any other type.
QString text(const nlohmann::json& value)
{
    const auto& string = value.get_ref<const std::string&>();
    return QString::fromUtf8(string.data(), static_cast<qsizetype>(string.size()));
}

// A resource that cannot be opened gives empty bytes, which parse then answers with nullopt.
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
    // A page's many entries share one copy of its key: the table lives as long as the program.
    QSet<QString> pageKeys;
    for (const nlohmann::json& row : *items) {
        // A short row is skipped, but a wrong type in the first three places rejects the whole
        // payload: ["home", "title"] is passed over, ["home", "title", 5] gives nullopt. Further
        // columns are ignored.
        if (!row.is_array() || row.size() < 3)
            continue;
        if (!row[0].is_string() || !row[1].is_string() || !row[2].is_string())
            return std::nullopt;
        QString pageKey = text(row[0]);
        if (const auto known = pageKeys.constFind(pageKey); known != pageKeys.constEnd())
            pageKey = *known;
        else
            pageKeys.insert(pageKey);
        QString textKey = text(row[1]);
        // Made at its size: the table keeps it as long as the program runs.
        QString joined;
        joined.reserve(pageKey.size() + 2 + textKey.size());
        joined.append(pageKey).append(QLatin1String("::")).append(textKey);
        // The joined key has to be complete by now, because both parts are moved away here. When a
        // key occurs twice, the later row replaces the earlier one.
        entries.insert(std::move(joined),
            LocalisationNew(std::move(pageKey), std::move(textKey), text(row[2]), language));
    }
    return entries;
}

QByteArray LocalisationPayload::bundledEnglishPayload()
{
    return bundledPayload(LangEnum::EN);
}

QByteArray LocalisationPayload::bundledPayload(LangEnum language)
{
    return resource(QStringLiteral(":/localisations/") + code(language) + QStringLiteral(".json"));
}

QList<LangEnum> LocalisationPayload::bundledLanguages()
{
    QList<LangEnum> languages = announcedLanguages();
    // An announced language without a bundled file is dropped, so each one returned has a file to
    // load.
    languages.removeIf([](LangEnum language) {
        return !QFile::exists(QStringLiteral(":/localisations/") + code(language) + QStringLiteral(".json"));
    });
    return languages;
}

QList<LangEnum> LocalisationPayload::announcedLanguages()
{
    const QByteArray manifest = bundledManifest();
    const nlohmann::json document = nlohmann::json::parse(
        manifest.constBegin(), manifest.constEnd(), nullptr, /*allow_exceptions=*/false);
    // For a manifest that is not an object, end() stands for "not found", so the loop below adds
    // nothing.
    const auto locales = document.is_object() ? document.find("locales") : document.end();
    QList<LangEnum> languages;
    // Walks the enumeration rather than the manifest, so the manifest's order has no effect and
    // codes it lists beyond the enumeration are ignored.
    for (const LangEnum language : enumValues<LangEnum>()) {
        if (locales != document.end() && locales->is_object()
            && locales->contains(code(language).toStdString()))
            languages.append(language);
    }
    return languages;
}

QByteArray LocalisationPayload::bundledManifest()
{
    return resource(QStringLiteral(":/localisations/manifest.json"));
}

} // namespace zentavo
