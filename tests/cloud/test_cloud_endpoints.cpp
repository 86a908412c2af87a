/*
 * Checks that a backend configuration on a local address can be moved to a family's own server,
 * both as parsed endpoints and as a raw settings map. The first half compares each endpoint after
 * the move, including those that must stay. The second half lays the moved settings over the
 * configuration and reads the localisation manifest address from the result, so that code reading
 * the map directly is covered too.
 */
#include "cloud/cloud_endpoints.h"
#include "cloud/localisation_service_new.h"

#include <QTest>

using namespace zentavo;

class TestCloudEndpoints : public QObject {
    Q_OBJECT

private:
    static DocumentMap configured()
    {
        return DocumentMap { { QStringLiteral("functionsBaseUrl"),
                                 QStringLiteral("http://127.0.0.1:8780/functions") },
            { QStringLiteral("storageEndpoint"), QStringLiteral("http://127.0.0.1:8780/storage") },
            { QStringLiteral("baseUrl"), QStringLiteral("http://127.0.0.1:8780") },
            { QStringLiteral("publicIpLookupUrl"), QStringLiteral("https://ip.example/") },
            { QStringLiteral("localisationManifestToken"), QStringLiteral("token-1") },
            { QStringLiteral("firebase"),
                DocumentMap { { QStringLiteral("storageBucketShareDrive"), QStringLiteral("share") } } } };
    }

private Q_SLOTS:
    // On a family's server the backend's addresses keep their paths and take the server's
    // scheme, host and port; what lies elsewhere stays.
    void theBackendsAddressesMoveToTheServer()
    {
        const QUrl server(QStringLiteral("https://family.lan:8443"));
        const CloudEndpoints moved = CloudEndpoints::fromSettings(configured()).onServer(server);
        QCOMPARE(moved.functionsBase, QUrl(QStringLiteral("https://family.lan:8443/functions")));
        QCOMPARE(moved.authEndpoint, QUrl(QStringLiteral("https://family.lan:8443/auth")));
        QCOMPARE(moved.storageEndpoint, QUrl(QStringLiteral("https://family.lan:8443/storage")));
        QCOMPARE(moved.webBase, QUrl(QStringLiteral("https://family.lan:8443")));
        QCOMPARE(moved.publicIpLookup, QUrl(QStringLiteral("https://ip.example/")));
        // With baseUrl on a host of its own, the web address must survive the move unchanged, even
        // though the functions and storage addresses are still the backend's.
        DocumentMap elsewhere = configured();
        elsewhere.insert(QStringLiteral("baseUrl"), QStringLiteral("https://web.example"));
        QCOMPARE(CloudEndpoints::fromSettings(elsewhere).onServer(server).webBase,
            QUrl(QStringLiteral("https://web.example")));

        // The readers of the settings map (the texts, the web-block catalogue) ask the server.
        DocumentMap settings = configured();
        // The returned pairs are laid over a full copy, because manifestAddress reads a whole
        // settings map. Inserting replaces the keys that are returned and leaves the others as
        // configured.
        for (const auto& [key, value] : CloudEndpoints::settingsOnServer(configured(), server))
            settings.insert(key, value);
        const std::optional<QUrl> texts = LocalisationServiceNew::manifestAddress(settings);
        QVERIFY(texts.has_value());
        QCOMPARE(texts->host(), QStringLiteral("family.lan"));
        QCOMPARE(texts->port(), 8443);
        QCOMPARE(texts->scheme(), QStringLiteral("https"));
    }
};

QTEST_GUILESS_MAIN(TestCloudEndpoints)
#include "test_cloud_endpoints.moc"
