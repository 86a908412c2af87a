/*
 * Follows the update notice from the versions page it fetches to the download address it opens. A
 * fake HTTP reply is searched for the element of the build's platform, and its version is compared
 * with the running one. A newer version gives a card with an update button; otherwise there is a
 * plain label. The show helper publishes the user's role, creates the notice and waits for its
 * first check, so replies must be registered before it is called. Opened addresses go into the
 * same journal as the host's calls, which makes their order testable.
 */
#include "foundation/app_shared_preferences.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/package_info.h"
#include "hub/global_data_holder.h"
#include "support/model/captured_log.h"
#include "support/widgets/pin_services_rig.h"
#include "ui/main/desktop_update_available.h"
#include "ui/main/desktop_version_status.h"
#include "ui/main/update_notice_services.h"
#include "ui/main/versions_page.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/overlay/dismissible_toast.h"

#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace zentavo;

namespace {

const QUrl kSite(QStringLiteral("https://site.test/"));
// The address the notice must build from the site. Replies are registered under it.
const QUrl kVersions(QStringLiteral("https://site.test/versions/"));

// Surrounds the wanted element with ones that a loose search would pick: a higher version for
// macOS, a platform name that merely begins with Windows, and a second Windows element further
// down. The right one is a nested link, so neither the tag nor the depth may matter.
QByteArray page(
    const QString& windowsVersion, const QString& href = QStringLiteral("https://dl.test/setup.exe"))
{
    return QStringLiteral(
        "<html><body><ul>"
        "<li platform=\"macOS\" version=\"9.9.9\" href=\"https://dl.test/mac\">mac</li>"
        "<li platform=\"Windows-staging\" version=\"7.0.0\" href=\"https://dl.test/stage\">s</li>"
        "<li><a platform=\"Windows\" version=\"%1\" href=\"%2\">Windows</a></li>"
        "<li platform=\"Windows\" version=\"0.0.1\" href=\"https://dl.test/old\">old</li>"
        "</ul></body></html>")
        .arg(windowsVersion, href.toHtmlEscaped())
        .toUtf8();
}

// Records the addresses opened in the journal, after whatever the host was asked before.
class JournalUrlOpener : public UrlOpener {
public:
    explicit JournalUrlOpener(CallJournal& journal)
        : journal_(journal)
    {
    }
    // Reports success without opening anything, so a test run never starts a browser.
    QCoro::Task<bool> openUrl(QUrl url) override
    {
        record(url);
        co_return true;
    }

private:
    void record(const QUrl& url) { journal_.record(QStringLiteral("url.open:") + url.toString()); }

    // Belongs to the rig, so the opener has to be destroyed before it.
    CallJournal& journal_;
};

} // namespace

// The update notice of a running 1.4.2 (build 45) over a fake versions page.
class TestDesktopUpdateAvailable : public QObject {
    Q_OBJECT

    std::unique_ptr<PinServicesRig> rig_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<AppSharedPreferences> prefs_;
    std::unique_ptr<JournalUrlOpener> urls_;
    // Refers to the preferences, the opener and parts of the rig, so those must live longer than
    // this.
    std::unique_ptr<UpdateNoticeServices> services_;

    // Creates the notice for a manager or a child and returns after its first check has ended.
    std::unique_ptr<DesktopUpdateAvailable> show(bool manager = true)
    {
        rig_->holder().isManager().add(manager);
        auto notice
            = std::make_unique<DesktopUpdateAvailable>(*services_, &rig_->holder(), rig_->window->page());
        // Connected before the notice is shown, because the check may end during show itself.
        QSignalSpy checked(notice.get(), &DesktopUpdateAvailable::checked);
        notice->show();
        // A wait only notices signals that arrive after it begins, so a check that has already
        // ended is looked for first. A timeout only prints a warning and leaves the verdict to the
        // test's own checks.
        if (checked.isEmpty() && !checked.wait(2000))
            qWarning("no check ended");
        testing::WidgetTestWindow::settle();
        return notice;
    }

private Q_SLOTS:
    void init()
    {
        AppSharedPreferences::setEnvForTesting(
            DocumentMap { { QStringLiteral("buildType"), QStringLiteral("prod") } });
        rig_ = std::make_unique<PinServicesRig>();
        dir_ = std::make_unique<QTemporaryDir>();
        // Supplies the running version in place of the real package's. The two parts show up in
        // the label as "1.4.2 + 45".
        prefs_ = std::make_unique<AppSharedPreferences>([] {
            return std::optional<PackageInfo>(PackageInfo { QStringLiteral("1.4.2"), QStringLiteral("45") });
        });
        prefs_->initialize(dir_->path());
        urls_ = std::make_unique<JournalUrlOpener>(rig_->hub.journal);
        services_ = std::make_unique<UpdateNoticeServices>(UpdateNoticeServices {
            .http = rig_->hub.http,
            .preferences = *prefs_,
            .log = LogService::instance(),
            .urls = *urls_,
            .native = &rig_->hub.native,
            .site = kSite,
        });
    }

    void cleanup()
    {
        // Takes things down in the reverse order of init, as the services refer to the objects
        // below them.
        services_.reset();
        urls_.reset();
        prefs_.reset();
        dir_.reset();
        rig_.reset();
        AppSharedPreferences::setEnvForTesting(std::nullopt);
    }

    // The published version must be truly higher for an update to be offered. Numbers are compared
    // from left to right, and the build number after the plus doesn't get in the way.
    void comparesWithTheRunningVersion_data()
    {
        QTest::addColumn<QString>("published");
        QTest::addColumn<QString>("running");
        QTest::addColumn<bool>("newer");
        QTest::newRow("equal") << "1.4.2"
                               << "1.4.2 + 45" << false;
        QTest::newRow("patch") << "1.4.3"
                               << "1.4.2 + 45" << true;
        QTest::newRow("minor") << "1.5.0"
                               << "1.4.2 + 45" << true;
        QTest::newRow("major") << "2.0.0"
                               << "1.4.2 + 45" << true;
        QTest::newRow("older") << "1.3.9"
                               << "1.4.2 + 45" << false;
        // The minor number decides before the patch is looked at: 3 is less than 4, so 9 against 0
        // no longer counts.
        QTest::newRow("newer running minor, older patch") << "1.3.9"
                                                          << "1.4.0" << false;
        QTest::newRow("text after a blank") << "1.4.2 beta"
                                            << "1.4.2 + 45" << false;
        QTest::newRow("one number more") << "1.4.2.1"
                                         << "1.4.2 + 45" << true;
        QTest::newRow("one number more, zero") << "1.4.2.0"
                                               << "1.4.2" << false;
        QTest::newRow("running has more") << "1.4.2"
                                          << "1.4.2.7" << false;
        // If either side can't be read as numbers, no update is offered. The next two rows cover
        // an unreadable running version and an empty published one.
        QTest::newRow("not a number") << "1.x"
                                      << "1.4.2 + 45" << false;
        QTest::newRow("running not a number") << "2.0.0"
                                              << "dev + 1" << false;
        QTest::newRow("empty") << ""
                               << "1.4.2" << false;
    }
    void comparesWithTheRunningVersion()
    {
        QFETCH(QString, published);
        QFETCH(QString, running);
        QFETCH(bool, newer);
        QCOMPARE(DesktopVersionStatus(published, std::nullopt).canUpdate(running), newer);
        // A status without a version, as a failed check leaves it, must not offer an update for
        // any of these running versions.
        QVERIFY(!DesktopVersionStatus().canUpdate(running));
    }

    // Both versions come from the same page. Production reads the Windows element and staging the
    // Windows-staging one.
    void readsTheElementOfTheBuildsPlatform_data()
    {
        QTest::addColumn<QString>("buildType");
        QTest::addColumn<QString>("version");
        QTest::newRow("production") << "prod"
                                    << "1.5.0";
        QTest::newRow("staging") << "stage"
                                 << "7.0.0";
    }
    void readsTheElementOfTheBuildsPlatform()
    {
        QFETCH(QString, buildType);
        QFETCH(QString, version);
        // Has to happen before the notice is shown, since its first check picks the platform by
        // build type.
        AppSharedPreferences::setEnvForTesting(DocumentMap { { QStringLiteral("buildType"), buildType } });
        rig_->hub.http.reply("GET", kVersions, 200, page(QStringLiteral("1.5.0")));
        const auto notice = show();
        QVERIFY(notice->status());
        QCOMPARE(notice->status()->version(), std::optional<QString>(version));
        // Both 1.5.0 and 7.0.0 are above the running 1.4.2, so either row must end in a card.
        QVERIFY(notice->card());
        QCOMPARE(rig_->hub.http.lastRequest().url, kVersions);
    }

    // A page may nest its elements deeper than the HTML parser's default limit (256), and the
    // element is found below any depth.
    void findsTheElementNestedAtAnyDepth_data()
    {
        QTest::addColumn<int>("depth");
        QTest::newRow("shallow") << 3;
        QTest::newRow("past the parser's default limit") << 300;
        // At this depth a search that calls itself once per level could also run out of stack.
        QTest::newRow("very deep") << 100'000;
    }
    void findsTheElementNestedAtAnyDepth()
    {
        QFETCH(int, depth);
        // The link sits below all the nested elements, while a second Windows element with version
        // 0.1 follows at the top. Getting 2.0.0 proves that document order wins over depth.
        const QByteArray html = "<html><body>" + QByteArray("<div>").repeated(depth)
            + R"(<a platform="Windows" version="2.0.0" href="https://dl.test/deep">x</a>)"
            + QByteArray("</div>").repeated(depth)
            + "<p platform=\"Windows\" version=\"0.1\"></p></body></html>";
        const auto element = VersionsPage::elementByPlatform(html, QStringLiteral("Windows"));
        QVERIFY(element);
        QCOMPARE(element->value(QStringLiteral("version")), QStringLiteral("2.0.0"));
        // A platform the page doesn't list gives no element, not the nearest match.
        QVERIFY(!VersionsPage::elementByPlatform(html, QStringLiteral("Linux")));
    }

    // The HTML parser's library is loaded for a reading only: a program that has not read the
    // page, and one that has, keep none of it mapped.
    void theParserIsMappedOnlyWhileAPageIsRead()
    {
        // On Linux this file lists what is mapped into the process, including loaded libraries by
        // path.
        const auto mapped = [] {
            QFile maps(QStringLiteral("/proc/self/maps"));
            return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libxml2.");
        };
        // Also fails if the test program itself were linked to the library, or if an earlier test
        // in the same process had left it loaded.
        QVERIFY(!mapped());
        // Reads several times, to show that loading works again after the library has been
        // released.
        for (int reading = 0; reading < 3; ++reading) {
            const auto element
                = VersionsPage::elementByPlatform(page(QStringLiteral("1.2.3")), QStringLiteral("Windows"));
            QVERIFY(element);
            // By now the library is meant to be unmapped, so the element must hold its own strings
            // and not point into the parser's memory.
            QCOMPARE(element->value(QStringLiteral("version")), QStringLiteral("1.2.3"));
            QVERIFY(!mapped());
        }
    }

    void failedChecksShowTheLabel_data()
    {
        // Status 0 is this table's mark for a request that fails without any HTTP answer.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("logged");
        QTest::newRow("not found") << 404 << QByteArray() << "HTTP request failed with status 404";
        QTest::newRow("network error")
            << 0 << QByteArray() << "Error parsing HTML to get app version for platform Windows: ";
        // A readable page without the platform is no error. The label is shown, but nothing is
        // logged.
        QTest::newRow("no such element")
            << 200 << QByteArray("<html><p platform=\"Linux\">x</p></html>") << QString();
    }
    void failedChecksShowTheLabel()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, logged);
        if (status == 0)
            rig_->hub.http.fail("GET", kVersions, QStringLiteral("unavailable"));
        else
            rig_->hub.http.reply("GET", kVersions, status, body);
        // Starts capturing before the notice exists, because its first check writes the lines.
        testing::CapturedLog log;
        const auto notice = show();
        // A failed check still leaves a status, one without a version. That differs from having no
        // status at all, which is the state before a check.
        QCOMPARE(notice->status(), std::optional<DesktopVersionStatus>(DesktopVersionStatus()));
        QVERIFY(!notice->card());
        QVERIFY(notice->label());
        QVERIFY(notice->label()->text().contains(QStringLiteral("1.4.2 + 45")));
        if (logged.isEmpty()) {
            QCOMPARE(log.count(DesktopUpdateAvailable::failedStatusLine), 0);
            QCOMPARE(log.count(DesktopUpdateAvailable::parseErrorLine), 0);
        } else {
            QCOMPARE(log.count(logged), 1);
        }
    }

    void theLabelShowsTheBuildTypeOutsideProduction()
    {
        AppSharedPreferences::setEnvForTesting(
            DocumentMap { { QStringLiteral("buildType"), QStringLiteral("stage") } });
        // A failing check is the simplest way to get the label instead of the card.
        rig_->hub.http.reply("GET", kVersions, 404);
        const auto notice = show();
        const QString buildLine = LocKey(DesktopUpdateAvailable::page, QStringLiteral("build_type")).text();
        QVERIFY(notice->label()->text().contains(buildLine + QStringLiteral(" stage")));
        AppSharedPreferences::setEnvForTesting(
            DocumentMap { { QStringLiteral("buildType"), QStringLiteral("prod") } });
        // The new build type is only in the environment so far; this makes the notice build its
        // label from it.
        notice->updState();
        testing::WidgetTestWindow::settle();
        QVERIFY(!notice->label()->text().contains(buildLine));
    }

    void dismissingShowsTheWarningLabel()
    {
        rig_->hub.http.reply("GET", kVersions, 200, page(QStringLiteral("1.4.3")));
        const auto notice = show();
        QVERIFY(notice->card());
        // The card goes away, but the update is still there. The label therefore shows the running
        // version together with the warning sign.
        testing::WidgetTestWindow::click(notice->closeButton());
        QVERIFY(notice->isDismissed());
        QVERIFY(!notice->card());
        QVERIFY(notice->label()->text().contains(QStringLiteral("1.4.2 + 45")));
        QVERIFY(notice->label()->text().contains(warningGlyph()));
    }

    void everyHourTheStatusIsReplaced()
    {
        rig_->hub.http.reply("GET", kVersions, 200, page(QStringLiteral("1.4.3")));
        const auto notice = show();
        QVERIFY(notice->card());
        // Replaces the good reply with an error. The next check then has no version, and the card
        // from the first one must not survive it.
        rig_->hub.http.clearRoutes();
        rig_->hub.http.reply("GET", kVersions, 500);
        // Created after the first check, so it counts only the one set off by the clock.
        QSignalSpy checked(notice.get(), &DesktopUpdateAvailable::checked);
        rig_->clock().advance(DesktopUpdateAvailable::checkIntervalMs);
        QTRY_COMPARE(checked.size(), 1);
        testing::WidgetTestWindow::settle();
        QVERIFY(!notice->card());
        // One request came from showing the notice and one from the interval.
        QCOMPARE(rig_->hub.http.requests().size(), 2);
    }

    void onlyAManagerIsSentToTheDownload()
    {
        rig_->hub.http.reply("GET", kVersions, 200, page(QStringLiteral("2.0.0")));
        const auto notice = show(false);
        testing::WidgetTestWindow::click(notice->updateButton());
        // For a child, neither the host nor the opener may be called. The click ends in a toast.
        QVERIFY(rig_->hub.journal.entries().isEmpty());
        QStringList toasts;
        for (DismissibleToast* toast : rig_->window->window()->findChildren<DismissibleToast*>())
            toasts.append(toast->text());
        QCOMPARE(toasts,
            QStringList {
                LocKey(DesktopUpdateAvailable::page, QStringLiteral("parents_only_message")).text() });

        // Changes the role while the notice is open, so the button has to go by the current role
        // and not the one it started with.
        rig_->holder().isManager().add(true);
        testing::WidgetTestWindow::settle();
        testing::WidgetTestWindow::click(notice->updateButton());
        // The watchdog must be stopped before the address is opened. Both calls land in one
        // journal, so the comparison checks their order.
        QTRY_COMPARE(rig_->hub.journal.entries(),
            (QStringList { "native.watchdog:stop", "url.open:https://dl.test/setup.exe" }));
    }

    // Two addresses use a scheme other than the web's. The third has none and must be refused too,
    // not completed with the site's address.
    void onlyWebAddressesAreOpened_data()
    {
        QTest::addColumn<QString>("href");
        QTest::newRow("script") << "javascript:alert(1)";
        QTest::newRow("file") << "file:///etc/passwd";
        QTest::newRow("relative") << "/downloads/setup.exe";
    }
    void onlyWebAddressesAreOpened()
    {
        QFETCH(QString, href);
        rig_->hub.http.reply("GET", kVersions, 200, page(QStringLiteral("2.0.0"), href));
        const auto notice = show();
        // Starts after the check has ended, so only lines written by the click are counted.
        testing::CapturedLog log;
        testing::WidgetTestWindow::click(notice->updateButton());
        // The button shows loading while the click is handled. Checking the journal before that
        // ends could pass too early.
        QTRY_VERIFY(!notice->updateButton()->isLoadingShown());
        QVERIFY(rig_->hub.journal.entries().isEmpty());
        QCOMPARE(log.count(QStringLiteral("Update address is not a web address")), 1);
    }

private:
    static QString warningGlyph();
};

QString TestDesktopUpdateAvailable::warningGlyph()
{
    // Lies in Unicode's private use area, so its look depends on the icon font. The test compares
    // the code point only.
    return QString(QChar(0xe002));
}

QTEST_MAIN(TestDesktopUpdateAvailable)
#include "test_desktop_update_available.moc"
