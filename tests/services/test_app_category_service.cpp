/*
 * Exercises AppCategoryService against a test store, a fake file chooser and a temporary
 * directory. One group of tests writes categories through the service and reads them back from its
 * live stream or straight from the store. The other follows a backup: encodeBackup turns a
 * category's app lists into JSON bytes, exportBackup passes them to the save function, and
 * importBackup reads a chosen file and applies it to a category without storing the result.
 * Failures are told apart by error code, and a cancelled dialog is a success without a result.
 */
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "foundation/log_service.h"
#include "services/app_category_service.h"
#include "support/foundation/fake_file_chooser.h"
#include "support/foundation/finish_task.h"
#include "support/model/captured_log.h"
#include "support/services/clocked_store_fixture.h"

#include <QFile>
#include <QTest>

#include <memory>

using namespace zentavo;

namespace {

// Where the service keeps the categories of the account the fixture starts with; tests read it
// directly to see what was really stored.
const QString categoriesPath = QStringLiteral("accounts/a1/app_categories");

AppCategory category(const QString& id, const QString& name, bool alwaysAllowed = false)
{
    AppCategory::Fields f;
    f.name = name;
    if (alwaysAllowed)
        f.defaultAppCategory = AppCategory::alwaysAllowed;
    return AppCategory(id, f);
}

// The sample for the backup tests. It fills three of the five app lists and leaves the iOS and
// macOS ones empty, and it holds a null deviceId and a null manual app name, so the encoded bytes
// show how empty lists and nulls are written.
AppCategory games()
{
    AppCategory::Fields f;
    f.name = QStringLiteral("Games");
    f.icon = 0xe30f;
    f.isPrivate = true;
    f.androidApps = { AppIdentifier("com.game", QStringLiteral("Game"), QStringLiteral("phone")) };
    f.windowsApps = { AppIdentifier("game.exe", QStringLiteral("Game"), std::nullopt) };
    f.manualApps = { ManualApp("x.exe", std::nullopt, QStringLiteral("Win32")) };
    return AppCategory(QStringLiteral("games"), f);
}

QStringList namesOf(const QList<AppCategory>& list)
{
    QStringList names;
    for (const AppCategory& c : list)
        names.append(c.displayName());
    return names;
}

} // namespace

class TestAppCategoryService : public QObject {
    Q_OBJECT

    std::unique_ptr<ClockedStoreFixture> fx_;
    std::unique_ptr<FakeFileChooser> chooser_;
    std::unique_ptr<AppCategoryService> service_;
    std::unique_ptr<QTemporaryDir> files_;

    // Each call writes to the same backup.json, and opening it with WriteOnly truncates it, so a
    // path returned earlier then leads to the newer bytes. It serves as the chooser's answer in
    // the import tests.
    QString file(const QByteArray& bytes)
    {
        const QString path = files_->filePath(QStringLiteral("backup.json"));
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
        return path;
    }

    std::optional<QList<AppCategory>> liveList()
    {
        // The listener writes into this local by reference; the subscription is declared after it
        // and so is destroyed first, when the function returns.
        std::optional<QList<AppCategory>> latest;
        const StreamSubscription subscription
            = service_->stream()->listen([&](const QList<AppCategory>& list) { latest = list; });
        // QTRY_VERIFY leaves its function with a plain return on failure, which would not compile
        // here where a value is returned. Inside the void lambda it can still record the failure
        // after its timeout.
        [&] { QTRY_VERIFY(latest.has_value()); }();
        return latest;
    }

private Q_SLOTS:
    void init()
    {
        fx_ = std::make_unique<ClockedStoreFixture>(1'767'225'600'000);
        chooser_ = std::make_unique<FakeFileChooser>();
        files_ = std::make_unique<QTemporaryDir>();
        FakeFileChooser* chooser = chooser_.get();
        // What the program's saver does with the chooser, minus the file-name clean-up it owns.
        auto save = [chooser](QByteArray bytes, QString name) -> QCoro::Task<bool> {
            // The answer has three forms: true for saved, false for a cancelled dialog, and an
            // exception for a failure. The export test below expects the exception's message to
            // come back unchanged in the Outcome.
            const Outcome<bool> saved = co_await chooser->saveBytes("Save JSON file", bytes, name, QString());
            if (!saved)
                throw Exception(saved.error().message());
            co_return saved.value();
        };
        service_ = std::make_unique<AppCategoryService>(
            fx_->provider, fx_->ids, LogService::instance(), *chooser_, save);
    }

    void cleanup()
    {
        // The service was built over the fixture and the chooser, so it goes before them.
        service_.reset();
        chooser_.reset();
        fx_.reset();
        files_.reset();
    }

    void liveListIsSortedAndSkipsUnreadable()
    {
        for (const AppCategory& c : { category("1", "apple"), category("2", "Zebra"), category("3", "Banana"),
                 category("4", "", true) })
            QVERIFY(finish(service_->update(c)).ok());
        // Written straight to the store, since the service takes typed categories and could not
        // produce this one: its icon is text where an integer is expected.
        QVERIFY(
            finish(fx_->store.admin->collection(categoriesPath).doc("bad").set({ { "icon", "star" } })).ok());

        testing::CapturedLog log;
        const std::optional<QList<AppCategory>> list = liveList();
        // The order is by character code, so capitals come before small letters: Z is 0x5A and a
        // is 0x61, which puts Zebra ahead of apple. The empty name sorts first.
        QCOMPARE(namesOf(*list), QStringList({ "", "Banana", "Zebra", "apple" }));
        QVERIFY((*list)[0].isAlwaysAllowedCategory());
        // The unreadable document is left out of the list without ending the stream, and is named
        // in the log once.
        QCOMPARE(log.count("app_categories/bad"), 1);
    }

    void withoutAccountTheListIsEmpty()
    {
        QVERIFY(finish(service_->update(category("1", "apple"))).ok());
        // From here no account is selected. Reading gives an empty list, while update and remove
        // report an error, and the category stored beforehand must still be there.
        fx_->ids.accountId().add(std::nullopt);
        QVERIFY(liveList()->isEmpty());
        QVERIFY(!finish(service_->update(category("2", "pear"))).ok());
        QVERIFY(!finish(service_->remove("1")).ok());
        QCOMPARE(fx_->store.readAll(categoriesPath).size(), 1);
    }

    void newCategoryGetsAnIdAndDeleteRemoves()
    {
        // An empty id stands for a new category, so the service has to supply the document id that
        // the removal below uses.
        QVERIFY(finish(service_->update(category("", "New"))).ok());
        const QList<DocumentSnapshot> stored = fx_->store.readAll(categoriesPath);
        QCOMPARE(stored.size(), 1);
        QVERIFY(!stored.first().id().isEmpty());
        QVERIFY(finish(service_->remove(stored.first().id())).ok());
        QVERIFY(fx_->store.readAll(categoriesPath).isEmpty());
    }

    void exportBytesAreCompactAndOrdered()
    {
        // Fixes the format byte by byte: no spaces, a set key order, empty lists written out, and
        // null for a missing deviceId or name. The category's own id, name, icon and private flag
        // are not part of it.
        QCOMPARE(AppCategoryService::encodeBackup(games()),
            QByteArray(
                R"({"iosApps":[],"androidApps":[{"name":"Game","identifier":"com.game","deviceId":"phone"}],)"
                R"("macOSApps":[],"windowsApps":[{"name":"Game","identifier":"game.exe","deviceId":null}],)"
                R"("manualApps":[{"identifier":"x.exe","name":null,"platform":"Win32"}]})"));
    }

    void exportOffersTheNamedFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("named") << "Games"
                               << "Games.json";
        // A name of two spaces counts as no name, so the default file name is offered.
        QTest::newRow("unnamed") << "  "
                                 << "app_category.json";
    }

    void exportOffersTheNamedFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, fileName);
        AppCategory::Changes rename;
        rename.name = name;
        const Outcome<bool> saved = finish(service_->exportBackup(games().copyWith(rename)));
        QVERIFY(saved.ok());
        QVERIFY(saved.value());
        QCOMPARE(chooser_->saves.size(), 1);
        QCOMPARE(chooser_->saves.first().suggestedName, fileName);
        // The category exported here was renamed, yet the bytes equal those of the unchanged one,
        // because the name decides the file name and not the content.
        QCOMPARE(chooser_->saves.first().bytes, AppCategoryService::encodeBackup(games()));
    }

    void exportCancelledOrFailed()
    {
        // Cancelling is a successful outcome that holds false; the failure further down is an
        // error that carries the chooser's text.
        chooser_->saveCancelled = true;
        const Outcome<bool> cancelled = finish(service_->exportBackup(games()));
        QVERIFY(cancelled.ok());
        QVERIFY(!cancelled.value());

        chooser_->saveCancelled = false;
        chooser_->saveFailure = Error("io", "Disk full");
        const Outcome<bool> failed = finish(service_->exportBackup(games()));
        QVERIFY(!failed.ok());
        QCOMPARE(failed.error().message(), QStringLiteral("Disk full"));
    }

    void importReplacesTheListsOnly()
    {
        // The file names just one list. The lists it leaves out are emptied, not kept: games()
        // starts with an Android and a manual app and ends with neither.
        chooser_->openAnswer = file(R"({"windowsApps":[{"identifier":"chrome.exe","name":"Chrome"}]})");
        const Outcome<std::optional<AppCategory>> imported = finish(service_->importBackup(games()));
        QVERIFY(imported.ok());
        QVERIFY(imported.value().has_value());
        const AppCategory result = *imported.value();
        QCOMPARE(result.fields().windowsApps,
            QList<AppIdentifier> { AppIdentifier("chrome.exe", QStringLiteral("Chrome"), std::nullopt) });
        QVERIFY(result.fields().androidApps.isEmpty());
        QVERIFY(result.fields().manualApps.isEmpty());
        QCOMPARE(result.id(), QStringLiteral("games"));
        QCOMPARE(result.name(), QStringLiteral("Games"));
        QCOMPARE(result.icon(), qint64(0xe30f));
        QVERIFY(result.isPrivate());
        QCOMPARE(chooser_->opens.size(), 1);
        QVERIFY(chooser_->opens.first().filter.contains("*.json"));
        // Importing returns the changed category and writes nothing; storing it is a separate
        // step.
        QVERIFY(fx_->store.readAll(categoriesPath).isEmpty());
    }

    void importOfAnotherCategorysExport()
    {
        const QByteArray exported = AppCategoryService::encodeBackup(games());
        // The target is the always-allowed category, and it must stay so, since a backup replaces
        // app lists and not what kind of category it is. Encoding the result again gives the same
        // bytes, so the round trip loses nothing of the lists.
        const Outcome<AppCategory> applied
            = AppCategoryService::applyBackup(category("c", "Mine", true), exported);
        QVERIFY(applied.ok());
        QVERIFY(applied.value().isAlwaysAllowedCategory());
        QCOMPARE(AppCategoryService::encodeBackup(applied.value()), exported);
    }

    void importFailures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // An empty message means that the row checks just the error code, because the text is not
        // fixed for that case.
        QTest::addColumn<QString>("message");
        QTest::newRow("top-level array") << QByteArray("[]") << "Expected JSON object";
        // The byte 0xFF cannot occur in UTF-8, so the file is refused for its encoding although
        // its structure would pass as JSON.
        QTest::newRow("invalid UTF-8") << QByteArray("{\"name\":\"\xff\"}") << "Invalid UTF-8";
        QTest::newRow("not JSON") << QByteArray("{\"windowsApps\":") << "";
        QTest::newRow("icon not an integer") << QByteArray(R"({"icon":"star"})") << "";
        QTest::newRow("list entry not an object") << QByteArray(R"({"iosApps":[1]})") << "";
        // One bad entry refuses the whole file: the first app here is valid, but no partial import
        // comes back.
        QTest::newRow("entry without identifier")
            << QByteArray(R"({"windowsApps":[{"identifier":"a.exe"},{"name":"Nameless"}]})")
            << "Entry of windowsApps without an identifier";
        QTest::newRow("manual app with empty identifier")
            << QByteArray(R"({"manualApps":[{"identifier":"","name":"X","platform":"Win32"}]})")
            << "Entry of manualApps without an identifier";
        QTest::newRow("identifier not text") << QByteArray(R"({"androidApps":[{"identifier":7}]})")
                                             << "Entry of androidApps without an identifier";
    }

    void importFailures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        chooser_->openAnswer = file(bytes);
        const Outcome<std::optional<AppCategory>> imported = finish(service_->importBackup(games()));
        QVERIFY(!imported.ok());
        QCOMPARE(imported.error().code(), AppCategoryService::formatErrorCode);
        if (!message.isEmpty())
            QCOMPARE(imported.error().message(), message);
    }

    void importCancelledOrUnreadable()
    {
        // The chooser from init has no openAnswer yet, which stands for a closed dialog: success
        // with an empty optional.
        const Outcome<std::optional<AppCategory>> cancelled = finish(service_->importBackup(games()));
        QVERIFY(cancelled.ok());
        QVERIFY(!cancelled.value().has_value());

        chooser_->openAnswer = files_->filePath(QStringLiteral("missing.json"));
        const Outcome<std::optional<AppCategory>> missing = finish(service_->importBackup(games()));
        QVERIFY(!missing.ok());
        // A file that cannot be read has a code of its own, apart from formatErrorCode for content
        // that was read but not understood.
        QCOMPARE(missing.error().code(), AppCategoryService::fileErrorCode);
    }
};

QTEST_GUILESS_MAIN(TestAppCategoryService)
#include "test_app_category_service.moc"
