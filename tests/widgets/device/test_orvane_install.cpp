#include "foundation/app_shared_preferences.h"
#include "foundation/secure_platform.h"
#include "model/selected_device_source.h"
#include "support/cloud/fake_http_client.h"
#include "support/foundation/fake_url_opener.h"
#include "support/foundation/scoped_localisations.h"
#include "widgets/device/orvane_install.h"
#include "widgets/dialogs/how_to_fix_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace zentavo;

namespace {

const QString fileStore = QStringLiteral("https://files.test/v0/b/dist/o/");
const QUrl appStore(QStringLiteral("https://apps.test/orvane"));
const QUrl googlePlay(QStringLiteral("https://play.test/orvane"));
const QUrl website(QStringLiteral("https://orvane.test/"));

class FixedSelection : public SelectedDeviceSource {
public:
    std::optional<Device> device;
    std::optional<Device> selectedDevice() const override { return device; }
};

Device deviceOn(const QString& id, const QString& platform, const QString& name = QStringLiteral("Study PC"))
{
    Device::Fields fields;
    fields.platform = platform;
    return Device(id, name, fields);
}

template <class T> T run(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

} // namespace

class TestOrvaneInstall : public QObject {
    Q_OBJECT

private:
    std::shared_ptr<FixedSelection> selection_;
    std::shared_ptr<FakeHttpClient> http_;
    std::shared_ptr<FakeUrlOpener> opener_;
    QStringList guidesShown_;
    std::unique_ptr<OrvaneInstall> install_;
    std::unique_ptr<testing::ScopedLocalisations> texts_;

    QUrl manifest(const QString& platform, const QString& extension) const
    {
        return QUrl(fileStore + QStringLiteral("distribution%2Forvane%2Fdevelopment%2F") + platform
            + QStringLiteral("%2Fappcast.") + extension);
    }

private Q_SLOTS:
    void init()
    {
        AppSharedPreferences::setEnvForTesting(
            DocumentMap { { QStringLiteral("buildType"), QStringLiteral("local") } });
        selection_ = std::make_shared<FixedSelection>();
        http_ = std::make_shared<FakeHttpClient>();
        opener_ = std::make_shared<FakeUrlOpener>();
        guidesShown_.clear();
        install_ = std::make_unique<OrvaneInstall>(selection_, http_, opener_,
            OrvaneInstall::Addresses { appStore, googlePlay, website, fileStore },
            [this](QWidget*, QString guide) -> QCoro::Task<void> {
                guidesShown_.append(guide);
                co_return;
            });
        texts_ = std::make_unique<testing::ScopedLocalisations>(testing::ScopedLocalisations::Rows {
            { "page_device_view", "orvane_store_website", "the Orvane website" },
            { "page_device_view", "orvane_fix_guide", "{} has no Orvane. On {}, get it from {}." },
            { "global", "ok", "OK" } });
    }

    void cleanup()
    {
        texts_.reset();
        install_.reset();
    }

    void manifestAddressFollowsBuildEnvironment_data()
    {
        QTest::addColumn<QString>("buildType");
        QTest::addColumn<QString>("environment");
        QTest::newRow("prod") << "prod"
                              << "production";
        QTest::newRow("stage") << "stage"
                               << "staging";
        QTest::newRow("local") << "local"
                               << "development";
    }

    void manifestAddressFollowsBuildEnvironment()
    {
        QFETCH(QString, buildType);
        QFETCH(QString, environment);
        AppSharedPreferences::setEnvForTesting(DocumentMap { { QStringLiteral("buildType"), buildType } });
        QCOMPARE(install_->manifestAddress(QStringLiteral("windows")).toString(QUrl::FullyEncoded),
            fileStore + QStringLiteral("distribution%2Forvane%2F") + environment
                + QStringLiteral("%2Fwindows%2Fappcast.json"));
        QVERIFY(install_->manifestAddress(QStringLiteral("macos"))
                    .toString()
                    .endsWith(QStringLiteral("appcast.xml")));
    }

    // What openStore opens for each platform and manifest answer; the Windows fallback is the
    // website, the macOS one the App Store page, and only https addresses are taken.
    void openStoreOpensDownloadOrFallback_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QUrl>("expected");
        QTest::newRow("windows manifest url")
            << "win32" << 200 << QByteArray("{\"url\": \"https://dl.test/Orvane.msi\"}")
            << QUrl("https://dl.test/Orvane.msi");
        QTest::newRow("windows status 500")
            << "win32" << 500 << QByteArray("{\"url\": \"https://dl.test/x\"}") << website;
        QTest::newRow("windows no url") << "win32" << 200 << QByteArray("{\"version\": \"1.2\"}") << website;
        QTest::newRow("windows url not text") << "win32" << 200 << QByteArray("{\"url\": 7}") << website;
        QTest::newRow("windows not JSON") << "win32" << 200 << QByteArray("<html/>") << website;
        QTest::newRow("windows http url")
            << "win32" << 200 << QByteArray("{\"url\": \"http://dl.test/x.msi\"}") << website;
        QTest::newRow("windows file url")
            << "win32" << 200 << QByteArray("{\"url\": \"file:///tmp/x.msi\"}") << website;
        QTest::newRow("macos first enclosure")
            << "darwin" << 200
            << QByteArray(
                   "<?xml version=\"1.0\"?><rss xmlns:sparkle=\"http://sparkle\"><channel>"
                   "<item><enclosure url=\"https://dl.test/Orvane-2.dmg\" sparkle:version=\"2\"/></item>"
                   "<item><enclosure url=\"https://dl.test/Orvane-1.dmg\"/></item></channel></rss>")
            << QUrl("https://dl.test/Orvane-2.dmg");
        QTest::newRow("macos no enclosure")
            << "darwin" << 200 << QByteArray("<rss><channel/></rss>") << appStore;
        QTest::newRow("macos malformed")
            << "darwin" << 200 << QByteArray("<rss><enclosure url=\"https://x.test/a\">") << appStore;
        QTest::newRow("macos javascript url")
            << "darwin" << 200 << QByteArray("<rss><enclosure url=\"javascript:alert(1)\"/></rss>")
            << appStore;
        QTest::newRow("ios") << "ios" << 0 << QByteArray() << appStore;
        QTest::newRow("android") << "android" << 0 << QByteArray() << googlePlay;
    }

    void openStoreOpensDownloadOrFallback()
    {
        QFETCH(QString, platform);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QUrl, expected);
        http_->reply("GET", manifest(QStringLiteral("windows"), QStringLiteral("json")), status, body);
        http_->reply("GET", manifest(QStringLiteral("macos"), QStringLiteral("xml")), status, body);

        QVERIFY(run(install_->openStore(deviceOn(QStringLiteral("d1"), platform))));

        QCOMPARE(opener_->opened, QList<QUrl> { expected });
        QCOMPARE(http_->requests().size(), status == 0 ? 0 : 1);
    }

    void unreachableManifestOpensWebsite()
    {
        QVERIFY(run(install_->openStore(deviceOn(QStringLiteral("d1"), QStringLiteral("win32")))));
        QCOMPARE(opener_->opened, QList<QUrl> { website });
    }

    void installOrShowGuide_data()
    {
        QTest::addColumn<SecurePlatform::Kind>("host");
        QTest::addColumn<QString>("selectedId");
        QTest::addColumn<bool>("opensStore");
        QTest::newRow("this PC on the desktop host") << SecurePlatform::Kind::Linux << "pc-1" << true;
        QTest::newRow("another device") << SecurePlatform::Kind::Windows << "pc-2" << false;
        QTest::newRow("nothing selected yet") << SecurePlatform::Kind::Windows << "" << false;
        QTest::newRow("not the desktop host") << SecurePlatform::Kind::MacOS << "pc-1" << false;
    }

    void installOrShowGuide()
    {
        QFETCH(SecurePlatform::Kind, host);
        QFETCH(QString, selectedId);
        QFETCH(bool, opensStore);
        SecurePlatform::ScopedOverride platform(host);
        if (!selectedId.isEmpty())
            selection_->device = deviceOn(selectedId, QStringLiteral("win32"));
        const Device device
            = deviceOn(QStringLiteral("pc-1"), QStringLiteral("win32"), QStringLiteral("Den"));

        QCOMPARE(install_->isCurrentDevice(device), opensStore);
        QCoro::waitFor(install_->installOrShowGuide(nullptr, device));

        QCOMPARE(opener_->opened.size(), opensStore ? 1 : 0);
        QCOMPARE(guidesShown_,
            opensStore ? QStringList()
                       : QStringList { "Den has no Orvane. On Den, get it from the Orvane website." });
    }

    void fixGuideNamesStoreByPlatform_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("macOS") << "darwin"
                               << "Mac"
                               << "Mac has no Orvane. On Mac, get it from the Orvane website.";
        QTest::newRow("iOS") << "ios"
                             << "Phone"
                             << "Phone has no Orvane. On Phone, get it from App Store.";
        QTest::newRow("Android") << "android"
                                 << "Tab"
                                 << "Tab has no Orvane. On Tab, get it from Google Play.";
        QTest::newRow("no name") << "android"
                                 << ""
                                 << "????? has no Orvane. On ?????, get it from Google Play.";
    }

    void fixGuideNamesStoreByPlatform()
    {
        QFETCH(QString, platform);
        QFETCH(QString, name);
        QTEST(OrvaneInstall::fixGuide(deviceOn(QStringLiteral("x"), platform, name)), "expected");
    }

    void howToFixDialogShowsGuideAndCloses()
    {
        // The guide has no buttons besides the close button, which is the one way out.
        HowToFixDialog dialog(QStringLiteral("Open **Settings** first."));
        QVERIFY(dialog.findChildren<QPushButton*>().isEmpty());
        QCOMPARE(dialog.textLabel()->textFormat(), Qt::MarkdownText);
        QCOMPARE(dialog.closeButton()->objectName(), QStringLiteral("global::close"));
        QVERIFY(dialog.maximumWidth() <= HowToFixDialog::maxWidth);
        QVERIFY(dialog.maximumHeight() <= HowToFixDialog::maxHeight);

        HowToFixDialog closing(QStringLiteral("text"));
        closing.show();
        QTest::mouseClick(closing.closeButton(), Qt::LeftButton);
        QCOMPARE(closing.result(), int(QDialog::Rejected));
        QVERIFY(!closing.isVisible());
    }
};

QTEST_MAIN(TestOrvaneInstall)
#include "test_orvane_install.moc"
