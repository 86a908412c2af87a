/*
 * Checks that the seeder puts a download manifest for Windows and for macOS on the distribution
 * drive, that both can be fetched over HTTP without a token, and that one already there is kept.
 * Each test seeds the fixture's drive directly and then looks at the result from outside, by a
 * fetch or by reading the stored object. The environment name ties the parts together: it follows
 * from the build type and goes into each manifest's path.
 */
#include "backend/appcast_seeder.h"
#include "cloud/storage_folder.h"
#include "foundation/json_codec.h"
#include "support/backend/storage_backend_fixture.h"

#include <QXmlStreamReader>

using namespace zentavo;

namespace {

const QString website = QStringLiteral("https://orvane.com/");

// The address the device screens build: the distribution drive's object base, then the
// manifest's path as one encoded component, without a token.
QUrl manifestAddress(const QString& environment, const QString& platform)
{
    // Encoding the path as one component turns its slashes into %2F, so
    // distribution/localisations/en.json would become distribution%2Flocalisations%2Fen.json.
    const QString path = AppcastSeeder::manifestPath(environment, platform);
    return QUrl(QStringLiteral("http://127.0.0.1:8780/storage/v0/b/share/o/")
        + QString::fromLatin1(QUrl::toPercentEncoding(path)));
}

// Gives the url of the first enclosure it meets, or an empty string when it finds none, which then
// fails the comparison with the website.
QString enclosureUrl(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    while (reader.readNextStartElement() || !reader.atEnd()) {
        if (reader.isStartElement() && reader.name() == QStringLiteral("enclosure"))
            return reader.attributes().value(QStringLiteral("url")).toString();
        if (!reader.isStartElement())
            reader.readNext();
    }
    return {};
}

} // namespace

// The companion browser's download manifests, published at the first start and fetched
// without signing in, the way an installer or the device screens fetch them.
class TestAppcastSeeder : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<StorageBackendFixture> f_;

private Q_SLOTS:
    // Each test and each table row gets a drive of its own, so a manifest seeded by one is not
    // found by the next.
    void init() { f_ = std::make_unique<StorageBackendFixture>(); }
    void cleanup() { f_.reset(); }

    void environmentFollowsTheBuildType_data()
    {
        QTest::addColumn<QString>("buildType");
        QTest::addColumn<QString>("environment");
        QTest::newRow("prod") << "prod"
                              << "production";
        QTest::newRow("stage") << "stage"
                               << "staging";
        QTest::newRow("local") << "local"
                               << "development";
        // An empty build type falls back to development, as a local build does.
        QTest::newRow("none") << ""
                              << "development";
    }
    void environmentFollowsTheBuildType()
    {
        QFETCH(QString, buildType);
        QTEST(AppcastSeeder::environmentOf(buildType), "environment");
    }

    void bothManifestsAreServedWithoutToken()
    {
        const Outcome<bool> seeded
            = AppcastSeeder::seed(*f_->shareDrive, QStringLiteral("development"), website);
        QVERIFY(seeded.ok());
        // The value tells whether anything was published, apart from whether the call succeeded.
        QVERIFY(seeded.value());

        const Outcome<HttpReply> windows = f_->fetch(manifestAddress("development", "windows"));
        QVERIFY(windows.ok());
        QCOMPARE(windows.value().status, 200);
        // The Windows manifest is JSON with the address under url, whereas the macOS one is XML
        // with it on the enclosure.
        QCOMPARE(
            JsonCodec::parse(windows.value().body).toMap().value(QStringLiteral("url")).toText(), website);

        const Outcome<HttpReply> macos = f_->fetch(manifestAddress("development", "macos"));
        QVERIFY(macos.ok());
        QCOMPARE(macos.value().status, 200);
        QCOMPARE(enclosureUrl(macos.value().body), website);

        // Other objects of the drive still need their token.
        QVERIFY(f_->backend->storageFolder()
                    ->write(f_->shareDrive->bucket(), QStringLiteral("distribution/localisations/en.json"),
                        "{}", {})
                    .ok());
        const Outcome<HttpReply> texts = f_->fetch(QUrl(QStringLiteral(
            "http://127.0.0.1:8780/storage/v0/b/share/o/distribution%2Flocalisations%2Fen.json?alt=media")));
        // Either a failed fetch or a 403 counts as refused; a reply with any other status fails
        // the test.
        QVERIFY(!texts.ok() || texts.value().status == 403);
    }

    void publishedManifestsAreLeftAlone()
    {
        // Points to another address than the seeder would write, so an overwrite would show.
        const QByteArray staff = QByteArrayLiteral("{\"url\":\"https://example.org/setup.exe\"}");
        QVERIFY(f_->backend->storageFolder()
                    ->write(f_->shareDrive->bucket(), AppcastSeeder::manifestPath("production", "windows"),
                        staff, {})
                    .ok());
        const Outcome<bool> seeded
            = AppcastSeeder::seed(*f_->shareDrive, QStringLiteral("production"), website);
        QVERIFY(seeded.ok());
        QVERIFY(seeded.value()); // the macOS one was missing
        // Compared byte for byte with what was put there before seeding.
        QCOMPARE(f_->backend->storageFolder()
                     ->read(f_->shareDrive->bucket(), AppcastSeeder::manifestPath("production", "windows"), 0)
                     .value(),
            staff);
        // With both manifests in place the second run has nothing to publish and says so.
        QVERIFY(!AppcastSeeder::seed(*f_->shareDrive, QStringLiteral("production"), website).value());
    }
};

QTEST_GUILESS_MAIN(TestAppcastSeeder)
#include "test_appcast_seeder.moc"
