// The localisation manifest and the language export it announces, as
// LocalisationServiceNew::refreshFromExport reads them: the manifest's entry for English (its
// hash and address), then the export's rows into the text table and the cache file. The input
// is the manifest's reply, then the export's reply (fuzz/fuzz_http_replies.h).
//
// What must hold: never an exception; the manifest is asked at its address; without a usable
// entry (a reply other than 200, a body that is not a JSON object, an entry whose hash or
// address is not text) nothing else is asked and nothing is written; with one, the export is
// asked at the entry's address; an export that reads fills the table with its rows (and the
// shipped texts it lacks), records the entry's hash and is cached so that the next start reads
// the same rows under that hash; an export that does not read changes and writes nothing. A
// second refresh over the same manifest asks for no export again once its hash is recorded.

#include "fuzz/fuzz_target.h"

#include "cloud/localisation_service_new.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/json_codec.h"
#include "foundation/language_state.h"
#include "foundation/localisation_payload.h"

#include "fuzz/fuzz_finish.h"
#include "fuzz/fuzz_http_replies.h"

#include <QDir>
#include <QTemporaryDir>

using namespace zentavo;

namespace {

DocumentMap environment()
{
    return DocumentMap { { QStringLiteral("storageEndpoint"), QStringLiteral("http://storage.test/storage") },
        { QStringLiteral("localisationManifestToken"), QStringLiteral("token-1") },
        { QStringLiteral("firebase"),
            DocumentMap { { QStringLiteral("storageBucketShareDrive"), QStringLiteral("share-bucket") } } } };
}

// English's hash and address in the manifest's reply, as the publisher means them.
std::optional<std::pair<QString, QString>> englishEntry(const Outcome<HttpReply>& reply)
{
    if (!reply.ok() || reply.value().status != 200)
        return std::nullopt;
    try {
        const DocumentValue manifest = JsonCodec::parse(reply.value().body);
        if (!manifest.isMap())
            return std::nullopt;
        const DocumentValue locales = manifest.toMap().value(QStringLiteral("locales"));
        const DocumentValue entry
            = locales.isMap() ? locales.toMap().value(QStringLiteral("en")) : DocumentValue();
        if (!entry.isMap())
            return std::nullopt;
        const DocumentValue hash = entry.toMap().value(QStringLiteral("hash"));
        const DocumentValue url = entry.toMap().value(QStringLiteral("url"));
        if (!hash.isText() || !url.isText())
            return std::nullopt;
        return std::pair(hash.toText(), url.toText());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void refresh(LocalisationServiceNew& service)
{
    try {
        fuzz::finish([](LocalisationServiceNew& s) -> QCoro::Task<bool> {
            co_await s.refreshFromExport();
            co_return true;
        }(service));
    } catch (...) {
        ZENTAVO_FUZZ_CHECK(!"the refresh let an exception out");
    }
}

} // namespace

ZENTAVO_FUZZ_TARGET(localisation_manifest)
{
    fuzz::ensureApplication();
    const QList<QByteArray> script = fuzz::replies(fuzz::bytes(data, size));
    QTemporaryDir folder;
    ZENTAVO_FUZZ_CHECK(folder.isValid());
    const QString cacheFolder = folder.filePath(QStringLiteral("cache"));
    ZENTAVO_FUZZ_CHECK(QDir().mkpath(cacheFolder));
    LocalisationServiceNew::resetForTesting();
    AppSharedPreferences preferences([] { return std::optional<PackageInfo>(); });
    preferences.initialize(folder.filePath(QStringLiteral("data")));
    ZENTAVO_FUZZ_CHECK(fuzz::finish(preferences.setSelectedLanguage(LangEnum::EN)));

    auto server = std::make_shared<fuzz::ScriptedServer>(script);
    {
        LocalisationServiceNew service(nullptr, preferences, server,
            LocalisationServiceNew::Settings { environment(), cacheFolder, "1.0.0" });
        refresh(service);
        // The cache file is written on later turns.
        for (int turn = 0; turn < 20; ++turn)
            QCoreApplication::processEvents();

        const LocalisationFileCache cache(cacheFolder);
        ZENTAVO_FUZZ_CHECK(!server->requests.isEmpty());
        ZENTAVO_FUZZ_CHECK(
            server->requests.first().url == *LocalisationServiceNew::manifestAddress(environment()));
        const std::optional<std::pair<QString, QString>> entry = englishEntry(fuzz::replyOf(script.value(0)));
        std::optional<LocalisationTable> rows;
        if (entry) {
            ZENTAVO_FUZZ_CHECK(server->requests.size() == 2);
            ZENTAVO_FUZZ_CHECK(server->requests.at(1).url == QUrl(entry->second));
            const Outcome<HttpReply> exported = fuzz::replyOf(script.value(1));
            if (exported.ok() && exported.value().status == 200)
                rows = LocalisationPayload::parse(exported.value().body, LangEnum::EN);
        } else {
            ZENTAVO_FUZZ_CHECK(server->requests.size() == 1);
        }
        if (!rows) {
            ZENTAVO_FUZZ_CHECK(LocalisationServiceNew::exportHashes().isEmpty());
            ZENTAVO_FUZZ_CHECK(LanguageState::defaultLocalisations().isEmpty());
            ZENTAVO_FUZZ_CHECK(QDir(cacheFolder).isEmpty());
            return 0;
        }
        ZENTAVO_FUZZ_CHECK(
            LocalisationServiceNew::exportHashes().value(QStringLiteral("en")) == entry->first);
        const LocalisationTable& table = LanguageState::defaultLocalisations();
        for (auto row = rows->constBegin(); row != rows->constEnd(); ++row) {
            const auto shown = table.constFind(row.key());
            ZENTAVO_FUZZ_CHECK(shown != table.constEnd() && *shown == row.value());
        }
        const std::optional<LocalisationExportCacheEntry> cached = cache.read(LangEnum::EN);
        ZENTAVO_FUZZ_CHECK(cached && cached->hash == entry->first);
        ZENTAVO_FUZZ_CHECK(LocalisationPayload::parse(cached->payload, LangEnum::EN) == rows);
    }

    // The same manifest again: its hash is recorded, so no export is asked.
    auto again = std::make_shared<fuzz::ScriptedServer>(QList<QByteArray> { script.value(0) });
    LocalisationServiceNew service(nullptr, preferences, again,
        LocalisationServiceNew::Settings { environment(), cacheFolder, "1.0.0" });
    refresh(service);
    ZENTAVO_FUZZ_CHECK(again->requests.size() == 1);
    return 0;
}
