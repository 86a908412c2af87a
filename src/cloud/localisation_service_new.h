#pragma once

#include "foundation/document_map.h"
#include "foundation/lang_enum.h"
#include "foundation/language_state.h"
#include "foundation/localisation_file_cache.h"
#include "foundation/localisation_new.h"
#include "foundation/outcome.h"
#include "foundation/stream.h"
#include "foundation/value_stream_controller.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace zentavo {

class AppSharedPreferences;
class CollectionReference;
class DocumentDatabase;
class HttpClient;

// Fills and keeps the two text tables every LocKey reads. Each language's texts come from its
// export (a manifest in cloud storage announces a hash and an address per language; the
// payload is a list of rows): a table is loaded from its cache file first and downloaded only
// when there is no usable cache or the manifest announces another hash; the manifest is
// checked again every hour. Network failures never surface: a language keeps its table.
// Also the editing operations over the per-language collections "localisations_<code>".
//
// The tables, the selected language, the recorded hashes, the refresh timer and the running
// background refresh are process-wide; the refresh runs on the most recently made service.
// UI thread only.
class LocalisationServiceNew : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 refreshIntervalMs = 3'600'000;
    static constexpr qint64 manifestTimeoutMs = 5'000;
    static constexpr qint64 payloadTimeoutMs = 30'000;

    // Where this build finds things: the settings map (storage download endpoint, the
    // "firebase" bucket "storageBucketShareDrive", the manifest's download token), the folder
    // of the cache files and the program's version without its build number.
    struct Settings {
        DocumentMap environment;
        QString cacheDirectory;
        QString appVersion;
    };

    // Selects the stored language, else the device's (and stores it), publishes it and
    // becomes the refresh instance.
    LocalisationServiceNew(std::shared_ptr<DocumentDatabase> database, AppSharedPreferences& preferences,
        std::shared_ptr<HttpClient> http, Settings settings, QObject* parent = nullptr);
    ~LocalisationServiceNew() override;

    // Loads both tables (from cache, else from the export), stores the app version and starts
    // the hourly refresh once per process. Never fails for network reasons.
    [[nodiscard]] QCoro::Task<void> sync();
    // Checks the manifest and reloads English and the selected language where the hash changed.
    [[nodiscard]] QCoro::Task<void> refreshFromExport();

    // ---- The process-wide language state ----
    static LangEnum defaultAppLocale() { return LanguageState::defaultAppLocale(); }
    static LangEnum selectedAppLocale() { return LanguageState::selectedAppLocale(); }
    static QString localeCode() { return LanguageState::localeCode(); }
    static ValueStreamController<LangEnum>& selectedLangStreamController()
    {
        return LanguageState::selectedLangStreamController();
    }
    // Publishes the language first, then selects it and empties the selected table (English
    // copies the default table in). In memory only: the caller stores the preference.
    static void setSelectedLanguage(LangEnum language);

    // Where the manifest lies in the share-drive bucket.
    static QString manifestPath();
    // The manifest's download address, or nothing when the settings lack an entry it needs.
    static std::optional<QUrl> manifestAddress(const DocumentMap& environment);

    // The texts this program has in the language, keyed as the tables are: English's table and
    // the selected language's table, or the export of the language it ships while that table
    // is empty and for every other language (nothing for a language it ships none of).
    static LocalisationTable programTexts(LangEnum language);

    // Runs refreshFromExport on the refresh instance unless a background refresh is running.
    static void startBackgroundRefresh();
    static bool isBackgroundRefreshRunning();
    static bool hasRefreshTimer();
    // The hash each language's table was last filled from ("" for a cache file without one).
    static QHash<QString, QString> exportHashes();
    // Forgets the tables, the language, hashes, timer, running refresh and refresh instance.
    static void resetForTesting();

    // ---- Editing operations over "localisations_<code>" ----
    CollectionReference collectionRef(LangEnum language) const;
    [[nodiscard]] QCoro::Task<Outcome<std::optional<LocalisationNew>>> getById(
        QString id, LangEnum language) const;
    // Merges the entry into the document of its id in its language's collection.
    [[nodiscard]] QCoro::Task<Outcome<void>> save(LocalisationNew entry) const;
    [[nodiscard]] QCoro::Task<Outcome<void>> remove(QString id, LangEnum language) const;
    Stream<QList<LocalisationNew>> stream(LangEnum language) const;
    [[nodiscard]] QCoro::Task<Outcome<QList<LocalisationNew>>> getAllByLang(LangEnum language) const;

private:
    QCoro::Task<void> syncDefault();
    QCoro::Task<void> syncSelected();
    // Loads the language's export into its table between the info line naming `table`
    // ("default" or "selected") and, on failure, the error line.
    QCoro::Task<void> loadLogged(LangEnum language, QString table);
    QCoro::Task<bool> loadExport(LangEnum language);
    QCoro::Task<std::optional<DocumentMap>> fetchManifest();
    QCoro::Task<std::optional<LocalisationTable>> downloadExport(LangEnum language, QString hash, QUrl url);
    bool tablesAreCurrent(const LocalisationTable& table) const;

    std::shared_ptr<DocumentDatabase> database_;
    AppSharedPreferences& preferences_;
    std::shared_ptr<HttpClient> http_;
    Settings settings_;
    LocalisationFileCache cache_;
    // Work that resumes after the service is gone touches nothing of it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace zentavo
