#include "cloud/localisation_service_new.h"

#include "cloud/document_reference.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/loc_key.h"
#include "foundation/localisation_file_cache.h"
#include "foundation/localisation_payload.h"
#include "foundation/log_service.h"
#include "support/cloud/fake_http_client.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/fake_clock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zentavo;

namespace {

const QString version = QStringLiteral("2.4.0");
const QUrl englishUrl(QStringLiteral("http://cdn.test/exports/en.json"));
const QUrl ukrainianUrl(QStringLiteral("http://cdn.test/exports/uk.json"));

DocumentMap environment()
{
    return DocumentMap { { QStringLiteral("storageEndpoint"), QStringLiteral("http://storage.test/storage") },
        { QStringLiteral("localisationManifestToken"),
            QStringLiteral("0c1e7a52-9d1e-4c3b-8a6f-2e4d9b7c1a38") },
        { QStringLiteral("firebase"),
            DocumentMap { { QStringLiteral("storageBucketShareDrive"), QStringLiteral("share-bucket") } } } };
}

QUrl manifestUrl()
{
    return *LocalisationServiceNew::manifestAddress(environment());
}

// {"items": [["home", "title", <text>], ["home", "only_en", <text>]]}
QByteArray payload(const QString& title, const QString& extra = QStringLiteral("Only English"))
{
    return QStringLiteral("{\"items\": [[\"home\", \"title\", \"%1\"], [\"home\", \"only_en\", \"%2\"]]}")
        .arg(title, extra)
        .toUtf8();
}

// Entries keyed by language code: (hash, address).
QByteArray manifest(const QList<std::tuple<QString, QString, QUrl>>& locales)
{
    QStringList parts;
    for (const auto& [languageCode, hash, url] : locales)
        parts.append(QStringLiteral("\"%1\": {\"hash\": \"%2\", \"url\": \"%3\"}")
                         .arg(languageCode, hash, url.toString()));
    return (QStringLiteral("{\"locales\": {") + parts.join(QStringLiteral(", ")) + QStringLiteral("}}"))
        .toUtf8();
}

QString title()
{
    return LocKey(QStringLiteral("home"), QStringLiteral("title")).text();
}

QCoro::Task<void> markDone(QCoro::Task<void> task, std::shared_ptr<bool> done)
{
    co_await std::move(task);
    *done = true;
}

} // namespace

class TestLocalisationServiceNew : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<AppSharedPreferences> prefs_;
    std::unique_ptr<StoreFixture> store_;
    std::shared_ptr<FakeHttpClient> http_;
    QStringList lines_;

    QString cacheDir() const { return dir_->filePath(QStringLiteral("support")); }

    std::unique_ptr<LocalisationServiceNew> makeService()
    {
        return std::make_unique<LocalisationServiceNew>(store_->admin, *prefs_, http_,
            LocalisationServiceNew::Settings { environment(), cacheDir(), version });
    }

    // Starts the task and gives a flag that turns true when it has ended.
    std::shared_ptr<bool> start(QCoro::Task<void> task)
    {
        auto done = std::make_shared<bool>(false);
        [[maybe_unused]] auto watcher = markDone(std::move(task), done);
        return done;
    }

    void runToEnd(QCoro::Task<void> task)
    {
        const std::shared_ptr<bool> done = start(std::move(task));
        QTRY_VERIFY_WITH_TIMEOUT(*done, 2000);
    }

    int requestsTo(const QUrl& url) const
    {
        int count = 0;
        for (const HttpRequest& request : http_->requests())
            count += request.url == url ? 1 : 0;
        return count;
    }

    void writeCache(LangEnum language, std::optional<QString> hash, const QByteArray& body)
    {
        QVERIFY(QCoro::waitFor(LocalisationFileCache(cacheDir()).write(language, std::move(hash), body)));
    }

    void selectStored(LangEnum language) { QVERIFY(QCoro::waitFor(prefs_->setSelectedLanguage(language))); }

    // Both languages cached with hashes "en-1" and "uk-1", Ukrainian selected, synced.
    std::unique_ptr<LocalisationServiceNew> startFromCache(
        std::optional<QString> ukrainianHash = QStringLiteral("uk-1"))
    {
        writeCache(LangEnum::EN, QStringLiteral("en-1"), payload(QStringLiteral("Home")));
        writeCache(LangEnum::UK, ukrainianHash, payload(QStringLiteral("Дім"), QString()));
        selectStored(LangEnum::UK);
        auto service = makeService();
        runToEnd(service->sync());
        return service;
    }

    QStringList linesWith(const QString& part) const { return lines_.filter(part); }

private Q_SLOTS:
    void init()
    {
        LocalisationServiceNew::resetForTesting();
        clock_ = std::make_unique<FakeClock>();
        dir_ = std::make_unique<QTemporaryDir>();
        prefs_ = std::make_unique<AppSharedPreferences>();
        prefs_->initialize(dir_->filePath(QStringLiteral("prefs")));
        store_ = std::make_unique<StoreFixture>();
        http_ = std::make_shared<FakeHttpClient>();
        lines_.clear();
        LogService::instance().setSink([this](const QString& line) { lines_.append(line); });
    }

    void cleanup()
    {
        LogService::instance().setSink({});
        LocalisationServiceNew::resetForTesting();
        http_.reset();
        store_.reset();
        prefs_.reset();
        dir_.reset();
        clock_.reset();
    }

    void manifestAddressNamesBucketObjectAndToken()
    {
        QCOMPARE(manifestUrl().toString(QUrl::FullyEncoded),
            QStringLiteral("http://storage.test/storage/v0/b/share-bucket/o/distribution%2Flocalisations%2F"
                           "manifest.json?alt=media&token=0c1e7a52-9d1e-4c3b-8a6f-2e4d9b7c1a38"));
        DocumentMap withoutBucket = environment();
        withoutBucket.insert(QStringLiteral("firebase"), DocumentMap());
        QVERIFY(!LocalisationServiceNew::manifestAddress(withoutBucket));
    }

    void constructionStoresDeviceLanguageWhenNoneIsStored()
    {
        QVERIFY(!prefs_->hasLanguageSaved());
        auto service = makeService();
        QCOMPARE(LocalisationServiceNew::selectedAppLocale(), fromDeviceLocale());
        QTRY_VERIFY(prefs_->hasLanguageSaved());
        QCOMPARE(prefs_->getSelectedLanguage(), fromDeviceLocale());
        QCOMPARE(*LocalisationServiceNew::selectedLangStreamController().currentValue(), fromDeviceLocale());
    }

    void firstStartDownloadsBothLanguagesAndCachesThem()
    {
        http_->reply("GET", manifestUrl(), 200,
            manifest({ { "en", "en-1", englishUrl }, { "uk", "uk-1", ukrainianUrl } }));
        http_->reply("GET", englishUrl, 200, payload(QStringLiteral("Home")));
        http_->reply("GET", ukrainianUrl, 200, payload(QStringLiteral("Дім"), QString()));
        selectStored(LangEnum::UK);
        auto service = makeService();
        QCOMPARE(LocalisationServiceNew::localeCode(), QStringLiteral("uk"));

        runToEnd(service->sync());

        QCOMPARE(requestsTo(manifestUrl()), 2);
        QCOMPARE(requestsTo(englishUrl), 1);
        QCOMPARE(requestsTo(ukrainianUrl), 1);
        QCOMPARE(http_->requests().first().timeoutMs, LocalisationServiceNew::manifestTimeoutMs);
        QCOMPARE(http_->requests().at(1).timeoutMs, LocalisationServiceNew::payloadTimeoutMs);
        QCOMPARE(title(), QStringLiteral("Дім"));
        // An empty selected text falls back to English.
        QCOMPARE(
            LocKey(QStringLiteral("home"), QStringLiteral("only_en")).text(), QStringLiteral("Only English"));
        // A text the published English lacks (published by an earlier version) is the shipped one.
        QCOMPARE(LocKey(QStringLiteral("global"), QStringLiteral("yes")).text(), QStringLiteral("Yes"));
        const LocalisationFileCache cache(cacheDir());
        QCOMPARE(cache.read(LangEnum::EN),
            std::optional(LocalisationExportCacheEntry { "en-1", payload("Home") }));
        QCOMPARE(cache.read(LangEnum::UK)->hash, std::optional<QString>("uk-1"));
        QCOMPARE(prefs_->getLocalisationCachedVersion(), std::optional(version));
        QVERIFY(LocalisationServiceNew::hasRefreshTimer());
        QCOMPARE(linesWith(QStringLiteral("Syncing default localisations for locale en...")).size(), 1);
        QCOMPARE(linesWith(QStringLiteral("Syncing selected localisations for locale uk...")).size(), 1);
    }

    // A second start: both tables come from the cache before any reply; the background
    // refresh then compares the manifest's hashes with the cached ones.
    void refreshAfterCacheStart_data()
    {
        QTest::addColumn<std::optional<QString>>("cachedHash");
        QTest::addColumn<QByteArray>("manifestBody");
        QTest::addColumn<int>("ukrainianDownloads");
        QTest::addColumn<QString>("titleAfter");
        const auto both = [](const char* ukHash) {
            return manifest({ { "en", "en-1", englishUrl }, { "uk", ukHash, ukrainianUrl } });
        };
        QTest::newRow("hashes unchanged") << std::optional<QString>("uk-1") << both("uk-1") << 0 << "Дім";
        QTest::newRow("new Ukrainian hash")
            << std::optional<QString>("uk-1") << both("uk-2") << 1 << "Домівка";
        QTest::newRow("no Ukrainian entry")
            << std::optional<QString>("uk-1") << manifest({ { "en", "en-1", englishUrl } }) << 0 << "Дім";
        QTest::newRow("null cached hash") << std::optional<QString>() << both("uk-1") << 1 << "Домівка";
        QTest::newRow("manifest not JSON")
            << std::optional<QString>("uk-1") << QByteArray("<html>") << 0 << "Дім";
    }

    void refreshAfterCacheStart()
    {
        QFETCH(std::optional<QString>, cachedHash);
        QFETCH(QByteArray, manifestBody);
        QFETCH(int, ukrainianDownloads);
        QFETCH(QString, titleAfter);
        http_->reply("GET", manifestUrl(), 200, manifestBody, {}, 1000);
        http_->reply("GET", englishUrl, 200, payload(QStringLiteral("Home")));
        http_->reply("GET", ukrainianUrl, 200, payload(QStringLiteral("Домівка"), QString()));

        auto service = startFromCache(cachedHash);
        QCOMPARE(title(), QStringLiteral("Дім"));
        QCOMPARE(http_->requests().size(), 1); // the manifest, still unanswered
        QVERIFY(LocalisationServiceNew::isBackgroundRefreshRunning());
        QCOMPARE(LocalisationServiceNew::exportHashes().value(QStringLiteral("uk")), cachedHash.value_or(""));

        clock_->advance(1000);
        QTRY_VERIFY(!LocalisationServiceNew::isBackgroundRefreshRunning());
        QCOMPARE(requestsTo(manifestUrl()), 1);
        QCOMPARE(requestsTo(englishUrl), 0);
        QCOMPARE(requestsTo(ukrainianUrl), ukrainianDownloads);
        QCOMPARE(title(), titleAfter);
    }

    void unusableOrEmptyPayloads_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("titleAfter");
        QTest::addColumn<bool>("selectedEmpty");
        QTest::newRow("a number as value: unusable, table kept")
            << QByteArray("{\"items\": [[\"home\", \"title\", 5]]}") << "Дім" << false;
        QTest::newRow("short row skipped, long row cut")
            << QByteArray("{\"items\": [[\"home\", \"x\"], [\"home\", \"title\", \"Нове\", \"extra\"]]}")
            << "Нове" << false;
        QTest::newRow("empty items empties the table") << QByteArray("{\"items\": []}") << "Home" << true;
        QTest::newRow("status 500") << QByteArray() << "Дім" << false;
    }

    void unusableOrEmptyPayloads()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, titleAfter);
        QFETCH(bool, selectedEmpty);
        http_->reply("GET", manifestUrl(), 200,
            manifest({ { "en", "en-1", englishUrl }, { "uk", "uk-2", ukrainianUrl } }), {}, 10);
        http_->reply("GET", ukrainianUrl, body.isEmpty() ? 500 : 200, body);
        auto service = startFromCache();

        clock_->advance(10);
        QTRY_VERIFY(!LocalisationServiceNew::isBackgroundRefreshRunning());
        QCOMPARE(requestsTo(ukrainianUrl), 1);
        QCOMPARE(title(), titleAfter);
        QCOMPARE(LanguageState::selectedLocalisations().isEmpty(), selectedEmpty);
    }

    void timeoutsLeaveTablesUnchanged_data()
    {
        QTest::addColumn<qint64>("manifestDelay");
        QTest::addColumn<qint64>("payloadDelay");
        QTest::addColumn<qint64>("giveUpAfter");
        QTest::newRow("manifest after 5 s")
            << qint64(6000) << qint64(0) << LocalisationServiceNew::manifestTimeoutMs;
        QTest::newRow("payload after 30 s")
            << qint64(0) << qint64(31'000) << LocalisationServiceNew::payloadTimeoutMs;
    }

    void timeoutsLeaveTablesUnchanged()
    {
        QFETCH(qint64, manifestDelay);
        QFETCH(qint64, payloadDelay);
        QFETCH(qint64, giveUpAfter);
        http_->reply(
            "GET", manifestUrl(), 200, manifest({ { "en", "en-1", englishUrl } }), {}, manifestDelay);
        http_->reply("GET", englishUrl, 200, payload(QStringLiteral("Home")), {}, payloadDelay);
        selectStored(LangEnum::EN);
        auto service = makeService();

        const std::shared_ptr<bool> done = start(service->sync());
        clock_->advance(giveUpAfter - 1);
        QVERIFY(!*done);
        clock_->advance(1);
        QTRY_VERIFY(*done);
        QCOMPARE(title(), QStringLiteral("home::title"));
        QCOMPARE(linesWith(QStringLiteral("Localisation export unavailable for en, no cache")).size(), 1);
        QVERIFY(!QFile::exists(LocalisationFileCache(cacheDir()).filePath(LangEnum::EN)));
    }

    void englishSelectedDownloadsEnglishOnly()
    {
        http_->reply("GET", manifestUrl(), 200,
            manifest({ { "en", "en-1", englishUrl }, { "uk", "uk-1", ukrainianUrl } }));
        http_->reply("GET", englishUrl, 200, payload(QStringLiteral("Home")));
        selectStored(LangEnum::EN);
        auto service = makeService();
        runToEnd(service->sync());
        QCOMPARE(requestsTo(manifestUrl()), 1);
        QCOMPARE(requestsTo(ukrainianUrl), 0);
        QCOMPARE(LanguageState::selectedLocalisations(), LanguageState::defaultLocalisations());

        http_->clearRoutes();
        http_->reply("GET", manifestUrl(), 200, manifest({ { "en", "en-2", englishUrl } }));
        http_->reply("GET", englishUrl, 200, payload(QStringLiteral("Start")));
        runToEnd(service->refreshFromExport());
        QCOMPARE(requestsTo(ukrainianUrl), 0);
        QCOMPARE(title(), QStringLiteral("Start"));
        QCOMPARE(LanguageState::selectedLocalisations(), LanguageState::defaultLocalisations());
    }

    void repeatedSyncLoadsNothingAndKeepsOneHourlyTimer()
    {
        http_->reply("GET", manifestUrl(), 200,
            manifest({ { "en", "en-1", englishUrl }, { "uk", "uk-1", ukrainianUrl } }));
        http_->reply("GET", englishUrl, 200, payload(QStringLiteral("Home")));
        http_->reply("GET", ukrainianUrl, 200, payload(QStringLiteral("Дім")));
        selectStored(LangEnum::UK);
        auto service = makeService();
        runToEnd(service->sync());
        const qsizetype afterFirst = http_->requests().size();

        runToEnd(service->sync());
        runToEnd(service->sync());
        QCOMPARE(http_->requests().size(), afterFirst);
        QCOMPARE(prefs_->getLocalisationCachedVersion(), std::optional(version));

        // One timer however often sync ran: one manifest check an hour, downloading nothing new.
        clock_->advance(LocalisationServiceNew::refreshIntervalMs);
        QTRY_VERIFY(!LocalisationServiceNew::isBackgroundRefreshRunning());
        QCOMPARE(requestsTo(manifestUrl()), 3);
        clock_->advance(LocalisationServiceNew::refreshIntervalMs);
        QTRY_VERIFY(!LocalisationServiceNew::isBackgroundRefreshRunning());
        QCOMPARE(requestsTo(manifestUrl()), 4);
        QCOMPARE(requestsTo(englishUrl), 1);
        QCOMPARE(requestsTo(ukrainianUrl), 1);
    }

    void changedAppVersionReloadsOnSync()
    {
        auto service = startFromCache();
        QVERIFY(QCoro::waitFor(prefs_->setLocalisationCachedVersion(QStringLiteral("2.3.9"))));
        writeCache(LangEnum::UK, QStringLiteral("uk-1"), payload(QStringLiteral("Оновлено")));
        runToEnd(service->sync());
        QCOMPARE(title(), QStringLiteral("Оновлено"));
        QCOMPARE(prefs_->getLocalisationCachedVersion(), std::optional(version));
    }

    void setSelectedLanguageTellsListenersFirstThenEmptiesTable()
    {
        auto service = startFromCache();
        QList<std::pair<LangEnum, LangEnum>> heard; // (published, selected at that moment)
        auto& controller = LocalisationServiceNew::selectedLangStreamController();
        const auto handle = controller.listen([&heard](const std::optional<LangEnum>& value) {
            heard.append({ *value, LocalisationServiceNew::selectedAppLocale() });
        });
        heard.clear();

        LocalisationServiceNew::setSelectedLanguage(LangEnum::FR);

        QCOMPARE(heard.size(), 1);
        QCOMPARE(heard.first().first, LangEnum::FR);
        QCOMPARE(heard.first().second, LangEnum::UK);
        QCOMPARE(LocalisationServiceNew::localeCode(), QStringLiteral("fr"));
        QVERIFY(LanguageState::selectedLocalisations().isEmpty());
        QCOMPARE(title(), QStringLiteral("Home"));

        LocalisationServiceNew::setSelectedLanguage(LangEnum::EN);
        QCOMPARE(LanguageState::selectedLocalisations(), LanguageState::defaultLocalisations());
        controller.removeListener(handle);
    }

    // The texts the program has in a language: English's table (the shipped English before any
    // is loaded), the selected language's table, the shipped export of another language, and
    // nothing in a language the program ships none of.
    void programTextsAreTheTablesOrTheShippedExports()
    {
        const LocalisationTable shipped = LocalisationServiceNew::programTexts(LangEnum::EN);
        QVERIFY(shipped.contains(QStringLiteral("global::yes")));
        QVERIFY(LocalisationServiceNew::programTexts(LangEnum::DE).isEmpty());
        for (const LangEnum language : LocalisationPayload::bundledLanguages()) {
            QCOMPARE(LocalisationServiceNew::programTexts(language),
                *LocalisationPayload::parse(LocalisationPayload::bundledPayload(language), language));
        }

        auto service = startFromCache();
        QCOMPARE(LocalisationServiceNew::programTexts(LangEnum::EN), LanguageState::defaultLocalisations());
        QCOMPARE(LocalisationServiceNew::programTexts(LangEnum::EN)
                     .constFind(QStringLiteral("home::title"))
                     ->value(),
            QStringLiteral("Home"));
        QCOMPARE(LocalisationServiceNew::programTexts(LangEnum::UK)
                     .constFind(QStringLiteral("home::title"))
                     ->value(),
            QStringLiteral("Дім"));
        QVERIFY(LocalisationServiceNew::programTexts(LangEnum::DE).isEmpty());
    }

    void timerFiringDuringRefreshStartsNothing()
    {
        http_->reply("GET", manifestUrl(), 200, manifest({ { "en", "en-1", englishUrl } }), {}, 10);
        auto service = startFromCache();
        clock_->advance(10);
        QTRY_VERIFY(!LocalisationServiceNew::isBackgroundRefreshRunning());
        clock_->advance(LocalisationServiceNew::refreshIntervalMs - 20);

        http_->clearRoutes();
        http_->reply("GET", manifestUrl(), 200, manifest({ { "en", "en-1", englishUrl } }), {}, 3000);
        LocalisationServiceNew::startBackgroundRefresh();
        QCOMPARE(requestsTo(manifestUrl()), 2);
        clock_->advance(1000); // the hourly timer fires meanwhile
        QCOMPARE(requestsTo(manifestUrl()), 2);
        QVERIFY(LocalisationServiceNew::isBackgroundRefreshRunning());
        clock_->advance(2000);
        QTRY_VERIFY(!LocalisationServiceNew::isBackgroundRefreshRunning());
    }

    void badCacheFileCountsAsNone_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("not JSON") << QByteArray("{\"hash\": ");
        QTest::newRow("hash a number") << QByteArray("{\"hash\": 4, \"payload\": \"{\\\"items\\\": []}\"}");
        QTest::newRow("payload not text") << QByteArray("{\"hash\": \"h\", \"payload\": {\"items\": []}}");
        QTest::newRow("a list") << QByteArray("[]");
    }

    void badCacheFileCountsAsNone()
    {
        QFETCH(QByteArray, contents);
        const LocalisationFileCache cache(cacheDir());
        writeCache(LangEnum::EN, std::nullopt, "x");
        QFile file(cache.filePath(LangEnum::EN));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
        file.close();
        QVERIFY(!cache.read(LangEnum::EN));
    }

    void editingOperations()
    {
        selectStored(LangEnum::EN);
        auto service = makeService();
        const auto getById = [&](const QString& id, LangEnum language) {
            return StoreFixture::await(service->getById(id, language)).value();
        };
        QCOMPARE(getById(QStringLiteral("home_title"), LangEnum::EN), std::nullopt);

        const LocalisationNew english(
            QStringLiteral("home"), QStringLiteral("title"), QStringLiteral("Home"), LangEnum::EN);
        const LocalisationNew finnish(
            QStringLiteral("home"), QStringLiteral("title"), QStringLiteral("Koti"), LangEnum::FI);
        QVERIFY(StoreFixture::await(service->save(english)).ok());
        QVERIFY(StoreFixture::await(service->save(finnish)).ok());
        const auto raw = [&](LangEnum language) {
            return StoreFixture::await(
                service->collectionRef(language).doc(QStringLiteral("home_title")).get())
                .value()
                .data();
        };
        QVERIFY(raw(LangEnum::EN).contains(QStringLiteral("comment")));
        QVERIFY(raw(LangEnum::EN).find(QStringLiteral("comment"))->isNull());
        QVERIFY(!raw(LangEnum::FI).contains(QStringLiteral("comment")));

        // A merge keeps the fields it does not write.
        QVERIFY(StoreFixture::await(
            service->collectionRef(LangEnum::FI)
                .doc(QStringLiteral("home_title"))
                .set(DocumentMap { { QStringLiteral("reviewed"), true } }, SetOptions::Merge))
                    .ok());
        QVERIFY(
            StoreFixture::await(service->save(finnish.copyWith({}, {}, QStringLiteral("Kotisivu")))).ok());
        QCOMPARE(raw(LangEnum::FI).value(QStringLiteral("reviewed")), DocumentValue(true));
        QCOMPARE(getById(QStringLiteral("home_title"), LangEnum::FI)->value(), QStringLiteral("Kotisivu"));

        QList<QList<LocalisationNew>> seen;
        const StreamSubscription subscription
            = service->stream(LangEnum::FI).listen([&seen](const QList<LocalisationNew>& list) {
                  seen.append(list);
              });
        QTRY_COMPARE(seen.size(), 1);
        QCOMPARE(seen.first().first().value(), QStringLiteral("Kotisivu"));
        QCOMPARE(StoreFixture::await(service->getAllByLang(LangEnum::EN)).value(),
            QList<LocalisationNew> { english });

        QVERIFY(StoreFixture::await(service->remove(QStringLiteral("home_title"), LangEnum::FI)).ok());
        QTRY_COMPARE(seen.size(), 2);
        QVERIFY(seen.last().isEmpty());

        // A document written by other means with a value that is not a text is left out of the
        // lists and fails its own read; the others still come.
        QVERIFY(StoreFixture::await(
            service->collectionRef(LangEnum::EN)
                .doc(QStringLiteral("bad_entry"))
                .set(DocumentMap { { QStringLiteral("pageKey"), QStringLiteral("bad") },
                    { QStringLiteral("textKey"), QStringLiteral("entry") }, { QStringLiteral("value"), 7 } }))
                    .ok());
        QCOMPARE(StoreFixture::await(service->getAllByLang(LangEnum::EN)).value(),
            QList<LocalisationNew> { english });
        QVERIFY(!StoreFixture::await(service->getById(QStringLiteral("bad_entry"), LangEnum::EN)).ok());
    }
};

QTEST_GUILESS_MAIN(TestLocalisationServiceNew)
#include "test_localisation_service_new.moc"
