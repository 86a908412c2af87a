#include "app/app_startup.h"
#include "app/desktop_app.h"
#include "app/desktop_app_store.h"
#include "app/desktop_shell.h"
#include "app/family_server_option.h"
#include "app/placeholder_page.h"
#include "backend/applied_write_ids.h"
#include "backend/background_worker.h"
#include "backend/embedded_default.h"
#include "backend/local_backend.h"
#include "backend/loopback_http_server.h"
#include "backend/store_protocol_server.h"
#include "backend/text_export_seeder.h"
#include "cloud/cloud_endpoints.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/principal.h"
#include "cloud/server_endpoint.h"
#include "cloud/sqlite_document_store.h"
#include "cloud/storage_buckets.h"
#include "cloud/storage_folder.h"
#include "cloud/store_message.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/lang_enum.h"
#include "foundation/language_state.h"
#include "foundation/localisation_payload.h"
#include "foundation/secure_platform.h"
#include "foundation/slow_digest.h"
#include "foundation/url_opener.h"
#include "host/native_names.h"
#include "hub/global_data_holder.h"
#include "model/avatar.h"
#include "model/device.h"
#include "services/quit_shortcut_service.h"
#include "support/cloud/store_fixture.h"
#include "support/cloud/test_certificate.h"
#include "support/foundation/finish_task.h"
#include "support/foundation/wait_until.h"
#include "support/host/fake_native_host.h"
#include "ui/splash/desktop_splash_view.h"
#include "widgets/buttons/popup_menu_button.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/text_button_t.h"
#include "widgets/dialogs/basic_dialog_headless.h"
#include "widgets/dialogs/quit_shortcut_dialog.h"
#include "widgets/dialogs/unlock_pin_dialog.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/lang_selector.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/overlay_host.h"
#include "widgets/pin/mobile_pin_verify_view.h"
#include "widgets/platform/qt_url_opener.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

using namespace zentavo;

namespace {

DocumentMap settingsWith(const QString& quitSecret)
{
    DocumentMap environment = AppSharedPreferences::env();
    environment.insert(QuitShortcutService::secretSetting, quitSecret);
    return environment;
}

// The desktop program started in process on an empty store in a temporary folder, with a
// fake host and no loopback server.
struct StartedProgram {
    explicit StartedProgram(std::optional<DocumentMap> environment = std::nullopt, QString cacheFolder = {},
        std::function<void(const QString& dataFolder)> beforeStart = {}, QString server = {},
        std::function<void(FakeNativeHost&)> withHost = {}, std::function<void()> afterFirstFrame = {})
    {
        AppSharedPreferences::setEnvForTesting(
            environment ? environment : settingsWith(QStringLiteral("quit-secret")));
        if (beforeStart)
            beforeStart(dir.path());
        if (withHost)
            withHost(host);
        startup = std::make_unique<AppStartup>(AppStartup::Options { .dataFolder = dir.path(),
            .server = server,
            .cacheFolder = cacheFolder,
            .environment = environment,
            .host = &host,
            .serveLoopback = false,
            .afterFirstFrame = afterFirstFrame });
        outcome = finish(startup->run(), 30'000);
    }
    ~StartedProgram()
    {
        startup.reset();
        // The next program reads its own folder's preferences, not this one's sign-in.
        AppSharedPreferences::instance().closeForTesting();
        AppSharedPreferences::setEnvForTesting(std::nullopt);
    }
    DesktopApp* app() const
    {
        return startup->root() ? qobject_cast<DesktopApp*>(startup->root()->child()) : nullptr;
    }
    QString topRoute() const
    {
        const auto settings = app()->navigator()->currentRouteSettings();
        return settings ? settings->name : QString();
    }

    // The language selector of the page on top, once it shows a language.
    LangSelector* shownSelector() const
    {
        for (LangSelector* selector : app()->navigator()->findChildren<LangSelector*>()) {
            if (selector->isVisible() && selector->selectedLanguage())
                return selector;
        }
        return nullptr;
    }

    // Opens the selector's menu on the page on top and picks the language, as a person does;
    // then waits for the program to show the sign-in page again in that language.
    void chooseLanguage(LangEnum language)
    {
        QTRY_VERIFY(shownSelector());
        LangSelector* selector = shownSelector();
        QTest::mouseClick(selector, Qt::LeftButton);
        QTRY_VERIFY(selector->languageMenu()->isOpen());
        auto* entry
            = startup->root()->window().findChild<QWidget*>(QStringLiteral("lang_menu_") + code(language));
        QVERIFY(entry && entry->parentWidget());
        QTest::mouseClick(entry->parentWidget(), Qt::LeftButton);
        QTRY_COMPARE(app()->shellLanguage(), std::optional<LangEnum>(language));
        QTRY_COMPARE(topRoute(), DesktopRouter::authRoute);
        QTRY_VERIFY(shownSelector() && shownSelector()->shownCode() == code(language).toUpper());
    }

    SecurePlatform::ScopedOverride platform { SecurePlatform::Kind::Linux };
    QTemporaryDir dir;
    FakeNativeHost host;
    std::unique_ptr<AppStartup> startup;
    Outcome<void> outcome = Outcome<void>::success();
};

// Whether the share drive in the data folder holds every text export the program ships and
// the manifest announcing them, read from the files as another program would read them.
bool shippedTextsPublished(const QString& dataFolder)
{
    const StorageFolder storage(QDir(dataFolder).filePath(QStringLiteral("backend/storage")));
    const QString bucket = StorageBuckets::fromSettings(AppSharedPreferences::env()).shareDrive;
    if (!storage.metadata(bucket, TextExportSeeder::manifestPath()).ok())
        return false;
    for (const LangEnum language : LocalisationPayload::bundledLanguages()) {
        if (!storage.metadata(bucket, TextExportSeeder::payloadPath(language)).ok())
            return false;
    }
    return true;
}

// Calls `painted` at the first paint of a widget in a shown window of the application.
class FirstPaintWatch : public QObject {
public:
    explicit FirstPaintWatch(std::function<void()> painted)
        : painted_(std::move(painted))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = event->type() == QEvent::Paint ? qobject_cast<QWidget*>(watched) : nullptr;
        if (painted_ && widget && widget->window()->isVisible())
            std::exchange(painted_, {})();
        return false;
    }

private:
    std::function<void()> painted_;
};

} // namespace

class TestAppStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void withoutTheProjectIdNoRootRuns()
    {
        DocumentMap environment = AppSharedPreferences::env();
        DocumentMap firebase = environment.value(QStringLiteral("firebase")).toMap();
        firebase.remove(QStringLiteral("projectId"));
        environment.insert(QStringLiteral("firebase"), firebase);
        StartedProgram program(environment);
        QVERIFY(!program.outcome.ok());
        QVERIFY(program.startup->root() == nullptr);
        QVERIFY(program.startup->cloud() == nullptr);
    }

    // The family's server: --server over the setting "familyServerUrl"; none is the embedded
    // default. The program's sign-in, functions and stored files' addresses then name the
    // server, and what is no https address stops the start.
    void theFamilysServerComesFromTheCommandLineOrTheSetting()
    {
        const DocumentMap setting { { FamilyServerOption::settingKey,
            QStringLiteral("https://family.lan:8443") } };
        const auto chosen = [](const QString& given, const DocumentMap& settings) {
            const Outcome<std::optional<QUrl>> url = FamilyServerOption::chosen(given, settings);
            return !url.ok() ? QStringLiteral("refused") : url.value() ? url.value()->toString() : QString();
        };
        QCOMPARE(chosen({}, {}), QString());
        QCOMPARE(chosen({}, setting), QStringLiteral("https://family.lan:8443"));
        QCOMPARE(chosen(QStringLiteral("https://other.lan"), setting), QStringLiteral("https://other.lan"));
        QCOMPARE(chosen({}, { { FamilyServerOption::settingKey, QString() } }), QString());
        QCOMPARE(chosen(QStringLiteral("family.lan:8443"), {}), QStringLiteral("refused"));

        // Nothing answers there: the start does not wait for it.
        DocumentMap environment = settingsWith(QStringLiteral("quit-secret"));
        environment.insert(FamilyServerOption::settingKey, QStringLiteral("https://127.0.0.1:1"));
        {
            StartedProgram program(environment);
            QVERIFY(program.outcome.ok());
            QVERIFY(program.startup->cloud()->familyServer());
            QCOMPARE(
                program.startup->cloud()->familyServer()->url(), QUrl(QStringLiteral("https://127.0.0.1:1")));
            const CloudEndpoints& endpoints = program.startup->cloud()->endpoints();
            QCOMPARE(endpoints.authEndpoint.scheme(), QStringLiteral("https"));
            QCOMPARE(endpoints.authEndpoint.port(), 1);
            QCOMPARE(endpoints.functionsBase.toString(), QStringLiteral("https://127.0.0.1:1/functions"));
            QCOMPARE(endpoints.storageEndpoint.port(), 1);
        }
        environment.insert(FamilyServerOption::settingKey, QStringLiteral("http://127.0.0.1:1"));
        StartedProgram refused(environment);
        QVERIFY(!refused.outcome.ok());
        QVERIFY(refused.startup->cloud() == nullptr);
    }

    // A program whose family's server is named keeps the family's documents on the server:
    // after sign-in its writes land in the server's store, what is written there reaches the
    // program's listeners, and it makes no store file of its own.
    void aProgramOnTheFamilysServerUsesTheServersStore()
    {
        const TestCertificate certificate = TestCertificate::make(
            QStringLiteral("localhost"), { QStringLiteral("DNS:localhost"), QStringLiteral("IP:127.0.0.1") });
        QTemporaryDir serverFolder;
        std::unique_ptr<LocalBackend> backend;
        LoopbackHttpServer http(
            [&backend](HttpRequest request) { return backend->serve(std::move(request)); });
        http.setServedNames({ QStringLiteral("127.0.0.1") });
        QVERIFY(http.listenTls(QHostAddress::LocalHost, 0, certificate.serverConfiguration()));
        const QUrl serverUrl(QStringLiteral("https://127.0.0.1:%1").arg(http.port()));
        DocumentMap environment = settingsWith(QStringLiteral("quit-secret"));
        environment.insert(FamilyServerOption::settingKey, serverUrl.toString());
        const CloudEndpoints endpoints = CloudEndpoints::fromSettings(environment).onServer(serverUrl);
        Outcome<std::unique_ptr<LocalBackend>> opened
            = LocalBackend::open({ serverFolder.filePath(QStringLiteral("backend")), endpoints.functionsBase,
                endpoints.webBase, endpoints.authEndpoint, endpoints.storageEndpoint,
                StorageBuckets::fromSettings(environment) });
        QVERIFY(opened.ok());
        backend = opened.takeValue();
        Outcome<std::shared_ptr<SqliteDocumentStore>> store
            = SqliteDocumentStore::open(serverFolder.filePath(QStringLiteral("store.sqlite")));
        QVERIFY(store.ok());
        const std::shared_ptr<SqliteDocumentStore> serverStore = store.takeValue();
        const std::shared_ptr<DocumentDatabase> serverAdmin
            = DocumentDatabase::create(serverStore, Principal::admin());
        backend->attachStore(serverAdmin);
        // As the family's server does: its background work gives a new account its claims.
        backend->worker()->start();
        Outcome<std::unique_ptr<AppliedWriteIds>> writeIds = AppliedWriteIds::open({});
        QVERIFY(writeIds.ok());
        StoreProtocolServer storeServer(serverStore, backend->tokens(), writeIds.takeValue());
        http.setUpgradeTaker(QString::fromLatin1(StoreProtocol::path),
            [&storeServer](QTcpSocket* socket) { storeServer.handleConnection(socket); });

        StartedProgram program(environment);
        QVERIFY(program.outcome.ok());
        EmbeddedDefault* cloud = program.startup->cloud();
        const Outcome<AuthUser> signedUp = finish(
            cloud->auth().auth()->createUserWithEmailAndPassword("parent@example.com", "right-pw"), 30'000);
        QVERIFY2(signedUp.ok(), signedUp.ok() ? "" : qPrintable(signedUp.error().toString()));
        const QString uid = signedUp.value().uid;

        const DocumentReference own = cloud->database()->doc(QStringLiteral("users/") + uid);
        QList<DocumentSnapshot> seen;
        const ListenerRegistration registration
            = own.snapshots([&seen](const DocumentSnapshot& snapshot) { seen.append(snapshot); });
        QVERIFY(finish(own.set({ { "note", "from the program" } }, SetOptions::Merge), 30'000).ok());
        const auto onServer = [&](const char* field) {
            const Outcome<DocumentSnapshot> read
                = serverStore->getDocument(Principal::admin(), QStringLiteral("users"), uid);
            return read.ok() && read.value().exists()
                ? read.value().data().value(QLatin1String(field)).toString()
                : QString();
        };
        QVERIFY(waitUntil([&] { return onServer("note") == QStringLiteral("from the program"); }, 30'000));

        QVERIFY(finish(serverAdmin->doc(QStringLiteral("users/") + uid)
                           .set({ { "reply", "from the server" } }, SetOptions::Merge),
            30'000)
                    .ok());
        QVERIFY(waitUntil(
            [&] {
                return !seen.isEmpty() && seen.last().exists()
                    && seen.last().data().value(QStringLiteral("reply")).toString()
                    == QStringLiteral("from the server");
            },
            30'000));
        registration.remove();
        QVERIFY(!QFileInfo::exists(program.dir.filePath(QStringLiteral("store.sqlite"))));
    }

    // The caches go to the cache folder given (the user's, for a program on its own data
    // folder), and a cache an earlier version left in the data folder is removed; without one
    // they stay in the data folder.
    void theCachesLiveInTheCacheFolderGiven()
    {
        QTemporaryDir caches;
        // One program at a time, as on a PC: the texts of each load after its first frame,
        // from its own services.
        {
            StartedProgram program(std::nullopt, caches.path(),
                [](const QString& data) { QVERIFY(QDir(data).mkpath(QStringLiteral("cache/images"))); });
            QVERIFY(program.outcome.ok());
            QVERIFY(!QFileInfo::exists(program.dir.filePath(AppStartup::cachesFolderName)));
        }
        StartedProgram own(std::nullopt, {},
            [](const QString& data) { QVERIFY(QDir(data).mkpath(QStringLiteral("cache/images"))); });
        QVERIFY(own.outcome.ok());
        QVERIFY(QFileInfo::exists(own.dir.filePath(QStringLiteral("cache/images"))));
    }

    void theDesktopProgramShowsTheSplashFirstAndThenTheSignIn()
    {
        StartedProgram program;
        QVERIFY(program.outcome.ok());
        QVERIFY(program.app());
        // Nobody signed in on an empty store: the splash hands over to the sign-in screens.
        const QString first = program.topRoute();
        QVERIFY(first == DesktopRouter::splashRoute || first == DesktopRouter::authRoute);
        QTRY_COMPARE(program.topRoute(), DesktopRouter::authRoute);
        QVERIFY(program.app()->navigator()->currentPage()->isVisible());
        QCOMPARE(program.app()->navigator()->depth(), 1);
    }

    // A first start publishes the texts it ships in its own backend's storage, where the
    // texts are loaded from, but after its first frame: a file written and synced a language
    // would hold that frame back. The start still ends with them published and loaded.
    void aFirstStartPublishesItsTextsAfterItsFirstFrame()
    {
        QString dataFolder;
        std::optional<bool> publishedAtFirstFrame;
        FirstPaintWatch watch([&] { publishedAtFirstFrame = shippedTextsPublished(dataFolder); });
        StartedProgram program(
            std::nullopt, {}, [&dataFolder](const QString& folder) { dataFolder = folder; });
        QVERIFY(program.outcome.ok());
        QTRY_VERIFY(publishedAtFirstFrame.has_value());
        QCOMPARE(*publishedAtFirstFrame, false);
        QTRY_VERIFY(shippedTextsPublished(dataFolder));
        QTRY_COMPARE(program.topRoute(), DesktopRouter::authRoute);
        QVERIFY(LanguageState::defaultLocalisations().contains(QStringLiteral("mobile_tutorial::sign_in")));
    }

    // The backend's first pass over the store waits for the first frame as well (on a family's
    // store it takes longer than the rest of the start), and runs right after it: an account
    // in the store is not yet noted by the backend at the first frame, and is soon after. The
    // host answers late, as a slow machine's, so that the start waits on the event loop before
    // its window is shown; and the program's own work for after the first frame (the windows'
    // icon) comes then too.
    void theBackendsFirstPassComesAfterTheFirstFrame()
    {
        QString storeFile;
        // Read straight from the file, without turning the event loop inside the paint.
        const auto noted = [&storeFile] {
            auto store = SqliteDocumentStore::open(storeFile);
            if (!store.ok())
                return false;
            const Outcome<DocumentSnapshot> note = store.value()->getDocument(
                Principal::admin(), BackgroundWorker::knownAccountsCollection, QStringLiteral("acc-1"));
            return note.ok() && note.value().exists();
        };
        std::optional<bool> notedAtFirstFrame;
        bool followed = false;
        std::optional<bool> followedAtFirstFrame;
        FirstPaintWatch watch([&] {
            notedAtFirstFrame = noted();
            followedAtFirstFrame = followed;
        });
        const auto slowHost = [](FakeNativeHost& host) {
            host.setHeld(true);
            QTimer::singleShot(200, &host, [&host] {
                host.setHeld(false);
                host.releaseHeld();
            });
        };
        StartedProgram program(
            std::nullopt, {},
            [&storeFile](const QString& folder) {
                storeFile = QDir(folder).filePath(AppStartup::storeFileName);
                auto store = SqliteDocumentStore::open(storeFile);
                QVERIFY(store.ok());
                auto database = DocumentDatabase::create(store.value(), Principal::admin());
                QVERIFY(finish(database->doc(QStringLiteral("accounts/acc-1"))
                                   .set(DocumentMap { { QStringLiteral("name"), QStringLiteral("Family") } }))
                            .ok());
            },
            {}, slowHost, [&followed] { followed = true; });
        QVERIFY(program.outcome.ok());
        QTRY_VERIFY(notedAtFirstFrame.has_value());
        QCOMPARE(*notedAtFirstFrame, false);
        QCOMPARE(*followedAtFirstFrame, false);
        QTRY_VERIFY(noted());
        QTRY_VERIFY(followed);
    }

    void aChangeOfLanguageBuildsTheShellAgainFromTheSplash()
    {
        StartedProgram program;
        QVERIFY(program.outcome.ok());
        DesktopApp* app = program.app();
        app->navigator()->pushNamed(DesktopRouter::authRoute);
        const int builds = app->shellBuilds();
        const LangEnum other
            = LanguageState::selectedAppLocale() == LangEnum::DE ? LangEnum::FR : LangEnum::DE;
        LanguageState::selectedLangStreamController().add(other);
        // After the turn that told the change: the pages that told it are still there.
        QCOMPARE(app->shellBuilds(), builds);
        QTRY_COMPARE(app->shellBuilds(), builds + 1);
        QCOMPARE(app->navigator()->depth(), 1);
        QCOMPARE(program.topRoute(), DesktopRouter::splashRoute);
        QVERIFY(app->navigator()->objectName().endsWith(code(other)));
    }

    // A choice in the language menu rebuilds the pages the menu is on: every language there
    // and back on the sign-in page, with nothing of the old pages touched after they went.
    void everyLanguageSwitchesAndBackOnTheSignInPage()
    {
        StartedProgram program;
        QVERIFY(program.outcome.ok());
        QTRY_COMPARE(program.topRoute(), DesktopRouter::authRoute);
        for (const LangEnum language : supportedLanguages()) {
            if (language == LangEnum::EN)
                continue;
            program.chooseLanguage(language);
            if (QTest::currentTestFailed())
                return;
            program.chooseLanguage(LangEnum::EN);
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(LanguageState::selectedAppLocale(), LangEnum::EN);
    }

    void theQuitShortcutAsksForTodaysCodeAndTheRightOneQuits()
    {
        StartedProgram program;
        QVERIFY(program.outcome.ok());
        program.host.sendEvent(QStringLiteral("quitShortcut"));
        QTRY_VERIFY(!program.startup->root()->window().findChildren<QuitShortcutDialog*>().isEmpty());
        auto* dialog = program.startup->root()->window().findChildren<QuitShortcutDialog*>().first();
        const QString code
            = program.startup->root()->services().get<QuitShortcutService>().getCurrentSecretCode();
        QVERIFY(!code.isEmpty());
        QTest::keyClicks(dialog->field()->lineEdit(), code);
        QTest::mouseClick(dialog->quitButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(program.host.count(NativeNames::quit), qsizetype(1), 5000);
    }

    void kitWidgetsOpenTheirViewsAndLinksOpenInTheBrowser()
    {
        {
            StartedProgram program;
            QVERIFY(program.outcome.ok());
            QVERIFY(dynamic_cast<QtUrlOpener*>(UrlOpener::shared()));
            QWidget& window = program.startup->root()->window();
            bool closed = false;
            auto opening = ScreenOpeners::shared()
                               .openMobileDeviceDetailScreen(&window, QStringLiteral("d1"), false)
                               .then([&closed] { closed = true; });
            QCoreApplication::processEvents();
            // The device's popup, not a placeholder.
            QWidget* page = window.findChild<QWidget*>(QStringLiteral("MobileDeviceDetailScreen"));
            QVERIFY(page);
            QVERIFY(!qobject_cast<PlaceholderPage*>(page));
            QVERIFY(BlurredPopup::enclosing(page));
            BlurredPopup::close(page);
            QTRY_VERIFY(closed);
        }
        // Gone with the program.
        QVERIFY(UrlOpener::shared() == nullptr);
        QVERIFY(ScreenOpeners::installed() == nullptr);
    }

    void aCloseClickOnARegisteredChildPcAsksThePcsPin()
    {
        SlowDigest::setIterations(1000);
        StartedProgram program;
        QVERIFY(program.outcome.ok());
        ServiceRegistry& services = program.startup->root()->services();
        std::shared_ptr<DocumentDatabase> store = program.startup->cloud()->backend().store();
        Device::Fields fields;
        fields.accountIds = QStringList { QStringLiteral("acc-1") };
        fields.platform = QStringLiteral("Win32");
        fields.platformVersion = QStringLiteral("6.1.0");
        fields.unlockPin = SlowDigest::hashNow(QStringLiteral("4321"));
        QVERIFY(StoreFixture::await(
            store->doc(QStringLiteral("devices/pc"))
                .set(Device(QStringLiteral("pc"), QStringLiteral("PC"), fields).forRequest()))
                    .ok());
        // Signed in to the family as far as the store is concerned.
        program.startup->cloud()->database()->setPrincipal(Principal::user(QStringLiteral("uid-1"),
            DocumentMap { { QStringLiteral("account_id"), QStringLiteral("acc-1") } }));
        GlobalDataHolder& holder = services.get<GlobalDataHolder>();
        holder.publishAccountId(QStringLiteral("acc-1"));
        holder.publishDeviceId(QStringLiteral("pc"));
        program.host.sendEvent(QStringLiteral("closeWindowClick"));
        QTRY_VERIFY(!program.startup->root()->window().findChildren<UnlockPinDialog*>().isEmpty());
        auto* dialog = program.startup->root()->window().findChildren<UnlockPinDialog*>().first();
        // A second click while it is open only logs.
        program.host.sendEvent(QStringLiteral("closeWindowClick"));
        QTest::qWait(50);
        QCOMPARE(program.startup->root()->window().findChildren<UnlockPinDialog*>().size(), qsizetype(1));
        QTest::keyClicks(dialog->field()->lineEdit(), QStringLiteral("4321"));
        QTest::mouseClick(dialog->frame()->saveButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(program.host.count(NativeNames::quit), qsizetype(1), 15'000);
        SlowDigest::setIterations(0);
    }

    void theShellsPinPadIsThePinPad()
    {
        SlowDigest::setIterations(1000);
        StartedProgram program;
        QVERIFY(program.outcome.ok());
        Avatar::Fields fields;
        fields.name = QStringLiteral("Sam");
        fields.userType = UserType::CHILD;
        auto answer = std::make_shared<std::optional<bool>>();
        auto shown = program.app()
                         ->shell()
                         .showPinPad(SlowDigest::hashNow(QStringLiteral("5678")),
                             Avatar(QStringLiteral("kid"), fields))
                         .then([answer](bool right) { *answer = right; });
        QTRY_VERIFY(!program.startup->root()->window().findChildren<MobilePinVerifyView*>().isEmpty());
        auto* pad = program.startup->root()->window().findChildren<MobilePinVerifyView*>().first();
        for (const QChar digit : QStringLiteral("5678"))
            pad->enterDigit(digit.digitValue());
        pad->ok();
        QTRY_VERIFY(answer->has_value());
        QVERIFY(**answer);
        SlowDigest::setIterations(0);
    }
};

QTEST_MAIN(TestAppStartup)
#include "test_app_startup.moc"
