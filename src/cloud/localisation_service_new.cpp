#include "cloud/localisation_service_new.h"

#include "cloud/cloud_endpoints.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/firebase_storage.h"
#include "cloud/firestore_listener_tracker.h"
#include "cloud/http_client.h"
#include "cloud/storage_buckets.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/clock_source.h"
#include "foundation/exception.h"
#include "foundation/json_codec.h"
#include "foundation/localisation_payload.h"
#include "foundation/log_service.h"
#include "foundation/timer_handle.h"
#include "foundation/uncaught_error_registry.h"

#include <QCryptographicHash>
#include <QPointer>
#include <exception>

namespace zentavo {

namespace {

// What lives as long as the process. `generation` tells a refresh that ends after a reset
// that the state it started in is gone.
struct ProcessState {
    QPointer<LocalisationServiceNew> refreshInstance;
    TimerHandle refreshTimer;
    bool refreshRunning = false;
    quint64 generation = 0;
    QHash<QString, QString> exportHashes;
};

// The entries of the documents that read; an unreadable one (a field of the wrong type,
// written by other means) is left out and logged, so one bad document does not take the
// editor's table or export down.
QList<LocalisationNew> localisationEntries(LangEnum language, const QList<DocumentSnapshot>& documents)
{
    QList<LocalisationNew> entries;
    entries.reserve(documents.size());
    for (const DocumentSnapshot& document : documents) {
        try {
            entries.append(LocalisationNew::fromJson(language, document.data()));
        } catch (const std::exception& e) {
            LogService::instance().warnN(QStringLiteral("Localisation entry left out: ") + document.id()
                + QStringLiteral(" of ") + code(language) + QStringLiteral(": ")
                + QString::fromUtf8(e.what()));
        }
    }
    return entries;
}

ProcessState& process()
{
    static ProcessState state;
    return state;
}

const QString collectionPrefix = QStringLiteral("localisations_");

std::optional<QString> textAt(const DocumentMap& map, const QString& key)
{
    const DocumentValue* value = map.find(key);
    if (value == nullptr || !value->isText())
        return std::nullopt;
    return value->toText();
}

// The language's export in the manifest: its hash and address, when both are texts.
std::optional<std::pair<QString, QUrl>> manifestEntry(const DocumentMap& manifest, LangEnum language)
{
    const DocumentValue* locales = manifest.find(QStringLiteral("locales"));
    if (locales == nullptr || !locales->isMap())
        return std::nullopt;
    const DocumentValue* entry = locales->toMap().find(code(language));
    if (entry == nullptr || !entry->isMap())
        return std::nullopt;
    const std::optional<QString> hash = textAt(entry->toMap(), QStringLiteral("hash"));
    const std::optional<QString> url = textAt(entry->toMap(), QStringLiteral("url"));
    if (!hash || !url)
        return std::nullopt;
    return std::pair(*hash, QUrl(*url));
}

// The hash an export of the English this program ships is published under.
const QString& shippedEnglishHash()
{
    static const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(LocalisationPayload::bundledEnglishPayload(), QCryptographicHash::Sha256)
            .toHex());
    return hash;
}

// Puts a language's entries where they belong: English into the default table (and into the
// selected one while English is selected), another language into the selected table while it
// is still the selected one, so a download that ends after a switch never shows its texts.
// `hash` is the export's, when known.
void install(LangEnum language, LocalisationTable entries, const std::optional<QString>& hash)
{
    if (language == LanguageState::defaultAppLocale()) {
        // An export published by an earlier version lacks the texts added since: those come from
        // the English this program ships, under the published ones. The shipped export itself
        // lacks none.
        if (const std::optional<LocalisationTable> shipped = hash == shippedEnglishHash()
                ? std::nullopt
                : LocalisationPayload::parse(LocalisationPayload::bundledEnglishPayload(), language)) {
            for (auto it = shipped->constBegin(); it != shipped->constEnd(); ++it) {
                if (!entries.contains(it.key()))
                    entries.insert(it.key(), it.value());
            }
        }
        if (LanguageState::selectedAppLocale() == language)
            LanguageState::replaceSelectedLocalisations(entries);
        LanguageState::replaceDefaultLocalisations(std::move(entries));
    } else if (LanguageState::selectedAppLocale() == language) {
        LanguageState::replaceSelectedLocalisations(std::move(entries));
    }
}

QCoro::Task<void> runBackgroundRefresh(QPointer<LocalisationServiceNew> service, quint64 generation)
{
    try {
        if (service)
            co_await service->refreshFromExport();
    } catch (...) {
        UncaughtErrorRegistry::report(std::current_exception(), QStringLiteral("localisation refresh"));
    }
    if (process().generation == generation)
        process().refreshRunning = false;
}

} // namespace

LocalisationServiceNew::LocalisationServiceNew(std::shared_ptr<DocumentDatabase> database,
    AppSharedPreferences& preferences, std::shared_ptr<HttpClient> http, Settings settings, QObject* parent)
    : QObject(parent)
    , database_(std::move(database))
    , preferences_(preferences)
    , http_(std::move(http))
    , settings_(std::move(settings))
    , cache_(settings_.cacheDirectory)
{
    LangEnum selected = LangEnum::EN;
    if (preferences_.hasLanguageSaved()) {
        selected = preferences_.getSelectedLanguage();
    } else {
        selected = fromDeviceLocale();
        // The stored language only saves asking the device again; a failed write changes nothing now.
        [[maybe_unused]] auto stored = preferences_.setSelectedLanguage(selected);
    }
    LanguageState::setSelectedAppLocale(selected);
    LanguageState::selectedLangStreamController().add(selected);
    process().refreshInstance = this;
}

LocalisationServiceNew::~LocalisationServiceNew()
{
    *alive_ = false;
}

QCoro::Task<void> LocalisationServiceNew::sync()
{
    const std::shared_ptr<bool> alive = alive_;
    // The date and relative-time formats are made when a text first needs them: made here,
    // they would load the calendar and locale data into every start, though the screens
    // before sign-in show no date.
    co_await syncDefault();
    if (!*alive)
        co_return;
    co_await syncSelected();
    if (!*alive)
        co_return;
    if (!co_await preferences_.setLocalisationCachedVersion(settings_.appVersion) && *alive)
        LogService::instance().warnN(QStringLiteral("Could not store the localisation version"));
    ProcessState& state = process();
    if (!state.refreshTimer.isActive())
        state.refreshTimer
            = ClockSource::periodic(refreshIntervalMs, nullptr, [] { startBackgroundRefresh(); });
}

bool LocalisationServiceNew::tablesAreCurrent(const LocalisationTable& table) const
{
    return !table.isEmpty() && preferences_.getLocalisationCachedVersion() == settings_.appVersion;
}

QCoro::Task<void> LocalisationServiceNew::syncDefault()
{
    if (tablesAreCurrent(LanguageState::defaultLocalisations()))
        co_return;
    co_await loadLogged(defaultAppLocale(), QStringLiteral("default"));
}

QCoro::Task<void> LocalisationServiceNew::syncSelected()
{
    const LangEnum selected = selectedAppLocale();
    if (selected == defaultAppLocale()) {
        LanguageState::replaceSelectedLocalisations(LanguageState::defaultLocalisations());
        co_return;
    }
    if (tablesAreCurrent(LanguageState::selectedLocalisations()))
        co_return;
    co_await loadLogged(selected, QStringLiteral("selected"));
}

QCoro::Task<void> LocalisationServiceNew::loadLogged(LangEnum language, QString table)
{
    const QString languageCode = code(language);
    LogService::instance().info(
        QStringLiteral("Syncing %1 localisations for locale %2...").arg(table, languageCode));
    if (!co_await loadExport(language))
        LogService::instance().error(
            QStringLiteral("Localisation export unavailable for %1, no cache").arg(languageCode));
}

QCoro::Task<bool> LocalisationServiceNew::loadExport(LangEnum language)
{
    if (const std::optional<LocalisationExportCacheEntry> cached = cache_.read(language)) {
        if (std::optional<LocalisationTable> entries
            = LocalisationPayload::parse(cached->payload, language)) {
            install(language, std::move(*entries), cached->hash);
            process().exportHashes.insert(code(language), cached->hash.value_or(QString()));
            startBackgroundRefresh();
            co_return true;
        }
    }
    const std::shared_ptr<bool> alive = alive_;
    const std::optional<DocumentMap> manifest = co_await fetchManifest();
    if (!*alive || !manifest)
        co_return false;
    const std::optional<std::pair<QString, QUrl>> entry = manifestEntry(*manifest, language);
    if (!entry)
        co_return false;
    std::optional<LocalisationTable> entries = co_await downloadExport(language, entry->first, entry->second);
    if (!entries)
        co_return false;
    install(language, std::move(*entries), entry->first);
    co_return true;
}

QCoro::Task<std::optional<DocumentMap>> LocalisationServiceNew::fetchManifest()
{
    const std::optional<QUrl> address = manifestAddress(settings_.environment);
    if (!address)
        co_return std::nullopt;
    const std::shared_ptr<HttpClient> http = http_;
    const Outcome<HttpReply> reply = co_await http->get(*address, manifestTimeoutMs);
    if (!reply || reply.value().status != 200)
        co_return std::nullopt;
    try {
        const DocumentValue manifest = JsonCodec::parse(reply.value().body);
        if (!manifest.isMap())
            co_return std::nullopt;
        co_return manifest.toMap();
    } catch (const Exception&) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<LocalisationTable>> LocalisationServiceNew::downloadExport(
    LangEnum language, QString hash, QUrl url)
{
    const std::shared_ptr<bool> alive = alive_;
    const std::shared_ptr<HttpClient> http = http_;
    const Outcome<HttpReply> reply = co_await http->get(url, payloadTimeoutMs);
    if (!*alive || !reply || reply.value().status != 200)
        co_return std::nullopt;
    std::optional<LocalisationTable> entries = LocalisationPayload::parse(reply.value().body, language);
    if (!entries)
        co_return std::nullopt;
    process().exportHashes.insert(code(language), hash);
    // A failed cache write only means the next start downloads again.
    [[maybe_unused]] auto written = cache_.write(language, hash, reply.value().body);
    co_return entries;
}

QCoro::Task<void> LocalisationServiceNew::refreshFromExport()
{
    const std::shared_ptr<bool> alive = alive_;
    const std::optional<DocumentMap> manifest = co_await fetchManifest();
    if (!*alive || !manifest)
        co_return;
    QList<LangEnum> languages { defaultAppLocale() };
    if (selectedAppLocale() != defaultAppLocale())
        languages.append(selectedAppLocale());
    for (const LangEnum language : languages) {
        const std::optional<std::pair<QString, QUrl>> entry = manifestEntry(*manifest, language);
        if (!entry)
            continue;
        const auto recorded = process().exportHashes.constFind(code(language));
        if (recorded != process().exportHashes.constEnd() && *recorded == entry->first)
            continue;
        std::optional<LocalisationTable> entries
            = co_await downloadExport(language, entry->first, entry->second);
        if (!*alive)
            co_return;
        if (entries)
            install(language, std::move(*entries), entry->first);
    }
}

void LocalisationServiceNew::setSelectedLanguage(LangEnum language)
{
    // The listeners hear the new language while the old locale still stands; the roots build
    // their screens again on a later turn, when the locale and its tables are the new ones.
    LanguageState::selectedLangStreamController().add(language);
    LanguageState::setSelectedAppLocale(language);
    LanguageState::replaceSelectedLocalisations(language == LanguageState::defaultAppLocale()
            ? LanguageState::defaultLocalisations()
            : LocalisationTable());
}

QString LocalisationServiceNew::manifestPath()
{
    return QStringLiteral("distribution/localisations/manifest.json");
}

std::optional<QUrl> LocalisationServiceNew::manifestAddress(const DocumentMap& environment)
{
    FirebaseStorage::Context context;
    context.endpoint = CloudEndpoints::fromSettings(environment).storageEndpoint;
    const QString bucket = StorageBuckets::fromSettings(environment).shareDrive;
    const std::optional<QString> token = textAt(environment, QStringLiteral("localisationManifestToken"));
    if (context.endpoint.isEmpty() || bucket.isEmpty() || !token)
        return std::nullopt;
    const FirebaseStorage shareDrive(std::move(context), bucket);
    return QUrl(shareDrive.downloadUrl(manifestPath(), *token), QUrl::StrictMode);
}

LocalisationTable LocalisationServiceNew::programTexts(LangEnum language)
{
    if (language == LanguageState::defaultAppLocale() && !LanguageState::defaultLocalisations().isEmpty())
        return LanguageState::defaultLocalisations();
    if (language != LanguageState::defaultAppLocale() && language == LanguageState::selectedAppLocale()
        && !LanguageState::selectedLocalisations().isEmpty())
        return LanguageState::selectedLocalisations();
    return LocalisationPayload::parse(LocalisationPayload::bundledPayload(language), language)
        .value_or(LocalisationTable());
}

void LocalisationServiceNew::startBackgroundRefresh()
{
    ProcessState& state = process();
    if (state.refreshRunning)
        return;
    state.refreshRunning = true;
    // Detached: the task ends on its own and clears the running mark whichever way it ends.
    [[maybe_unused]] auto refresh = runBackgroundRefresh(state.refreshInstance, state.generation);
}

bool LocalisationServiceNew::isBackgroundRefreshRunning()
{
    return process().refreshRunning;
}

bool LocalisationServiceNew::hasRefreshTimer()
{
    return process().refreshTimer.isActive();
}

QHash<QString, QString> LocalisationServiceNew::exportHashes()
{
    return process().exportHashes;
}

void LocalisationServiceNew::resetForTesting()
{
    ProcessState& state = process();
    state.refreshInstance = nullptr;
    state.refreshTimer = TimerHandle();
    state.refreshRunning = false;
    ++state.generation;
    state.exportHashes.clear();
    LanguageState::replaceDefaultLocalisations({});
    LanguageState::replaceSelectedLocalisations({});
    setSelectedLanguage(LanguageState::defaultAppLocale());
}

CollectionReference LocalisationServiceNew::collectionRef(LangEnum language) const
{
    return database_->collection(collectionPrefix + code(language));
}

QCoro::Task<Outcome<std::optional<LocalisationNew>>> LocalisationServiceNew::getById(
    QString id, LangEnum language) const
{
    const Outcome<DocumentSnapshot> snapshot = co_await collectionRef(language).doc(id).get();
    if (!snapshot)
        co_return snapshot.error();
    if (!snapshot.value().exists())
        co_return std::optional<LocalisationNew>();
    try {
        co_return std::optional(LocalisationNew::fromJson(language, snapshot.value().data()));
    } catch (const std::exception& e) {
        co_return Error(QStringLiteral("data-loss"), QString::fromUtf8(e.what()));
    }
}

QCoro::Task<Outcome<void>> LocalisationServiceNew::save(LocalisationNew entry) const
{
    co_return co_await collectionRef(entry.locale()).doc(entry.id()).set(entry.toJson(), SetOptions::Merge);
}

QCoro::Task<Outcome<void>> LocalisationServiceNew::remove(QString id, LangEnum language) const
{
    co_return co_await collectionRef(language).doc(id).remove();
}

Stream<QList<LocalisationNew>> LocalisationServiceNew::stream(LangEnum language) const
{
    const Stream<QuerySnapshot> snapshots = FirestoreListenerTracker::track(
        QStringLiteral("LocalisationServiceNew.stream"), collectionRef(language));
    return Stream<QList<LocalisationNew>>(
        [snapshots, language](Stream<QList<LocalisationNew>>::Listener listener) {
            return snapshots.listen(
                [listener, language](const QuerySnapshot& snapshot) {
                    listener.data(localisationEntries(language, snapshot.documents()));
                },
                [listener](const Error& error) { listener.error(error); }, [listener] { listener.done(); });
        });
}

QCoro::Task<Outcome<QList<LocalisationNew>>> LocalisationServiceNew::getAllByLang(LangEnum language) const
{
    const Outcome<QuerySnapshot> snapshot = co_await FirestoreListenerTracker::trackFuture(
        QStringLiteral("LocalisationServiceNew.getAllByLang"), collectionRef(language).get());
    if (!snapshot)
        co_return snapshot.error();
    co_return localisationEntries(language, snapshot.value().documents());
}

} // namespace zentavo

#include "moc_localisation_service_new.cpp"
