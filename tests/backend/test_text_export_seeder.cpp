/*
 * Publishes translation payloads and a manifest on a shared drive through the seeder, then checks
 * the result by fetching it over the fixture's HTTP path or by reading the stored bytes directly.
 * A fetch goes from the settings' token to the manifest address, from there to the `locales` map,
 * and from an entry's `url` and `hash` to the payload. Each test starts on a newly built fixture,
 * while repeated seeds within one test act on the same storage and so stand for successive program
 * starts. Seeding yields true when something was published and false when nothing was written.
 */
#include "backend/text_export_seeder.h"
#include "cloud/localisation_service_new.h"
#include "cloud/storage_folder.h"
#include "foundation/json_codec.h"
#include "foundation/localisation_payload.h"
#include "support/backend/storage_backend_fixture.h"

#include <QCryptographicHash>

using namespace zentavo;

namespace {

// Used both for seeding and, as the default of environment(), for building the manifest address;
// the two must agree or fetchedLocales() gets no manifest.
const QString manifestToken = QStringLiteral("manifest-token-1");

DocumentMap environment(const QString& token = manifestToken)
{
    DocumentMap settings = StorageBackendFixture::settings();
    settings.insert(QStringLiteral("localisationManifestToken"), token);
    return settings;
}

QString sha256(const QByteArray& bytes)
{
    // toHex() gives lower-case digits and fetchedPayload() compares the text exactly, so a
    // manifest hash in upper case would count as a mismatch.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// A made-up translation of two rows.
QByteArray madeUpPayload(const char* text)
{
    // The text goes into the JSON unescaped, so it must not hold a quote or a backslash. With
    // "Joo" the first row becomes ["global", "yes", "Joo"], while the second is the same for every
    // text.
    return QStringLiteral("{\"items\": [[\"global\", \"yes\", \"%1\"], [\"global\", \"no\", \"-\"]]}")
        .arg(QString::fromUtf8(text))
        .toUtf8();
}

} // namespace

// The shipped texts published on the shared drive and fetched back the way the localisation
// service fetches an export: manifest by the address the settings give, then each payload by
// the manifest's address.
class TestTextExportSeeder : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<StorageBackendFixture> f_;

    Outcome<HttpReply> fetch(const QUrl& url) { return f_->fetch(url); }

    // The manifest's languages, fetched by the address the settings give.
    DocumentMap fetchedLocales()
    {
        // A missing address, a failed fetch and a status other than 200 all end in an empty map,
        // so callers see them as a wrong language count or key list.
        const std::optional<QUrl> address = LocalisationServiceNew::manifestAddress(environment());
        if (!address)
            return {};
        const Outcome<HttpReply> reply = fetch(*address);
        if (!reply.ok() || reply.value().status != 200)
            return {};
        return JsonCodec::parse(reply.value().body).toMap().value(QStringLiteral("locales")).toMap();
    }

    // The payload a manifest entry announces, checked against its hash.
    QByteArray fetchedPayload(const DocumentMap& locales, const QString& languageCode)
    {
        const DocumentMap entry = locales.value(languageCode).toMap();
        const Outcome<HttpReply> reply = fetch(QUrl(entry.value(QStringLiteral("url")).toText()));
        if (!reply.ok() || reply.value().status != 200)
            return {};
        // A readable marker is returned instead of an empty array, so that a failed comparison in
        // a test tells a wrong hash from a payload that could not be fetched.
        if (entry.value(QStringLiteral("hash")).toText() != sha256(reply.value().body))
            return QByteArrayLiteral("hash does not match");
        return reply.value().body;
    }

    // Reads the bytes straight from the bucket, without the address or its token, so tests can
    // tell whether the manifest was rewritten at all, even with equal content.
    QByteArray storedManifest() const
    {
        return f_->backend->storageFolder()
            ->read(f_->shareDrive->bucket(), TextExportSeeder::manifestPath(), 0)
            .value();
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and again for each data row, so no manifest left
    // by one case can make the next seed report false.
    void init() { f_ = std::make_unique<StorageBackendFixture>(); }
    void cleanup() { f_.reset(); }

    void publishedTextsAreReachableFromTheSettings()
    {
        const Outcome<bool> seeded = TextExportSeeder::seed(*f_->shareDrive, manifestToken);
        // The message can be evaluated even when the check passes, so error() is asked for only on
        // a failed outcome.
        QVERIFY2(seeded.ok(), qPrintable(seeded.ok() ? QString() : seeded.error().toString()));
        QVERIFY(seeded.value());

        const DocumentMap locales = fetchedLocales();
        const QList<LangEnum> shipped = LocalisationPayload::bundledLanguages();
        QCOMPARE(shipped.first(), LangEnum::EN);
        // The equal count rules out extra languages, and the loop below then finds any shipped one
        // that is missing or altered.
        QCOMPARE(locales.size(), shipped.size());
        for (const LangEnum language : shipped)
            QCOMPARE(fetchedPayload(locales, code(language)), LocalisationPayload::bundledPayload(language));

        // Another token does not open the manifest.
        const Outcome<HttpReply> refused
            = fetch(*LocalisationServiceNew::manifestAddress(environment("other")));
        // Either form of refusal counts: a fetch that fails outright or a reply with a status
        // other than 200.
        QVERIFY(!refused.ok() || refused.value().status != 200);
    }

    void everyExportIsAnnouncedAndALanguageShippedLaterIsAdded()
    {
        const QByteArray english = LocalisationPayload::bundledEnglishPayload();
        const QByteArray finnish = madeUpPayload("Kyllä");
        QVERIFY(TextExportSeeder::seed(
            *f_->shareDrive, manifestToken, { { LangEnum::EN, english }, { LangEnum::FI, finnish } })
                    .value());
        DocumentMap locales = fetchedLocales();
        QCOMPARE(locales.keys(), QStringList({ "en", "fi" }));
        QCOMPARE(fetchedPayload(locales, QStringLiteral("fi")), finnish);
        // Kept to compare the whole entry after the next seed, address and hash included.
        const DocumentValue finnishEntry = locales.value(QStringLiteral("fi"));

        // A later program ships Japanese too: the manifest it published gains it, and the
        // languages it announced stay as they were.
        const QByteArray japanese = madeUpPayload("はい");
        // Finnish is passed with a different text on purpose: "Joo" must not replace the published
        // "Kyllä", since a language already in the manifest keeps its entry and its payload.
        QVERIFY(TextExportSeeder::seed(*f_->shareDrive, manifestToken,
            { { LangEnum::EN, english }, { LangEnum::FI, madeUpPayload("Joo") }, { LangEnum::JA, japanese } })
                    .value());
        locales = fetchedLocales();
        QCOMPARE(locales.keys(), QStringList({ "en", "fi", "ja" }));
        QCOMPARE(locales.value(QStringLiteral("fi")), finnishEntry);
        QCOMPARE(fetchedPayload(locales, QStringLiteral("fi")), finnish);
        QCOMPARE(fetchedPayload(locales, QStringLiteral("ja")), japanese);

        // Nothing new: nothing written.
        const QByteArray before = storedManifest();
        // Finnish is left out here, which must not withdraw it: a language absent from the list
        // stays in the manifest, and its absence is no reason to write.
        const Outcome<bool> again = TextExportSeeder::seed(
            *f_->shareDrive, manifestToken, { { LangEnum::EN, english }, { LangEnum::JA, japanese } });
        QVERIFY(again.ok());
        QVERIFY(!again.value());
        QCOMPARE(storedManifest(), before);
    }

    // A payload is read only for a language the manifest lacks: a start that finds every
    // shipped language published reads (decompresses) none of them.
    void onlyThePayloadsWrittenAreRead()
    {
        QList<LangEnum> asked;
        // Records each request in order, so the tests below check which payloads were asked for,
        // how often and in what sequence. The language code serves as the text, which makes every
        // payload distinct.
        const auto payload = [&asked](LangEnum language) {
            asked.append(language);
            return madeUpPayload(qPrintable(code(language)));
        };
        QVERIFY(
            TextExportSeeder::seed(*f_->shareDrive, manifestToken, { LangEnum::EN, LangEnum::FI }, payload)
                .value());
        QCOMPARE(asked, QList<LangEnum>({ LangEnum::EN, LangEnum::FI }));

        asked.clear();
        const Outcome<bool> again
            = TextExportSeeder::seed(*f_->shareDrive, manifestToken, { LangEnum::EN, LangEnum::FI }, payload);
        QVERIFY(again.ok());
        QVERIFY(!again.value());
        QVERIFY(asked.isEmpty());

        // Japanese stands between two published languages, so the seeder has to pick out the
        // missing one wherever it is in the list.
        QVERIFY(TextExportSeeder::seed(
            *f_->shareDrive, manifestToken, { LangEnum::EN, LangEnum::JA, LangEnum::FI }, payload)
                    .value());
        QCOMPARE(asked, QList<LangEnum>({ LangEnum::JA }));
        QCOMPARE(fetchedPayload(fetchedLocales(), QStringLiteral("ja")), madeUpPayload("ja"));

        // A language without a payload is not announced.
        QVERIFY(!TextExportSeeder::seed(*f_->shareDrive, manifestToken, { LangEnum::DE }, [](LangEnum) {
            return QByteArray();
        }).value());
        QCOMPARE(fetchedLocales().keys(), QStringList({ "en", "fi", "ja" }));

        // A manifest of staff's is left alone without reading any.
        asked.clear();
        // This write replaces the manifest seeded above, under the same path and token. It lists
        // no languages, so English is missing from it, yet that alone must not lead the seeder to
        // ask for the payload.
        StorageMetadata metadata;
        metadata.downloadToken = manifestToken;
        QVERIFY(f_->backend->storageFolder()
                    ->write(f_->shareDrive->bucket(), TextExportSeeder::manifestPath(),
                        QByteArrayLiteral("{\"locales\":{}}"), metadata)
                    .ok());
        QVERIFY(!TextExportSeeder::seed(*f_->shareDrive, manifestToken, { LangEnum::EN }, payload).value());
        QVERIFY(asked.isEmpty());
    }

    void aManifestPublishedByStaffIsLeftAlone_data()
    {
        // The column's name and type must match the QFETCH in the test, which runs once for each
        // row below.
        QTest::addColumn<QByteArray>("staffManifest");
        QTest::newRow("no languages") << QByteArrayLiteral("{\"locales\":{}}");
        QTest::newRow("English elsewhere") << QByteArrayLiteral(
            "{\"locales\":{\"en\":{\"hash\":\"h\",\"url\":\"http://cdn.test/en.json\"}}}");
        QTest::newRow("not JSON") << QByteArrayLiteral("<html>");
    }
    void aManifestPublishedByStaffIsLeftAlone()
    {
        QFETCH(QByteArray, staffManifest);
        StorageMetadata metadata;
        metadata.downloadToken = manifestToken;
        QVERIFY(
            f_->backend->storageFolder()
                ->write(f_->shareDrive->bucket(), TextExportSeeder::manifestPath(), staffManifest, metadata)
                .ok());

        const Outcome<bool> seeded = TextExportSeeder::seed(*f_->shareDrive, manifestToken);
        // Even the row that is not JSON must give a successful outcome with the value false, not
        // an error.
        QVERIFY(seeded.ok());
        QVERIFY(!seeded.value());
        QCOMPARE(storedManifest(), staffManifest);
        // The metadata lookup has to fail, which shows that no English payload was stored beside a
        // manifest that does not announce it.
        QVERIFY(!f_->backend->storageFolder()
                     ->metadata(f_->shareDrive->bucket(), TextExportSeeder::payloadPath(LangEnum::EN))
                     .ok());
    }
};

// Runs the tests with a core application, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestTextExportSeeder)
#include "test_text_export_seeder.moc"
