#include "backend/device_function_handlers.h"
#include "backend/sample_data_seeder.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/storage_folder.h"
#include "foundation/gzip_codec.h"
#include "foundation/json_codec.h"
#include "foundation/log_service.h"
#include "model/account_report.h"
#include "model/android_app_info.h"
#include "model/app_heartbeat_metric.h"
#include "model/avatar_breadcrumb.h"
#include "model/daily_summary.h"
#include "model/web_history_record.h"
#include "support/backend/storage_backend_fixture.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/finish_task.h"

#include <QTest>

using namespace zentavo;

namespace {

// Sunday 4 January 2026, 12:00 UTC.
constexpr qint64 nowMs = 1'767'528'000'000;

} // namespace

// Sample records of a family, read back by the readers the program's screens use.
class TestSampleDataSeeder : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<StoreFixture> store_;

    void put(const QString& path, const DocumentMap& data)
    {
        QVERIFY(StoreFixture::await(store_->admin->doc(path).set(data)).ok());
    }
    QList<DocumentSnapshot> all(const QString& path) { return store_->readAll(path); }

private Q_SLOTS:
    void init()
    {
        clock_ = std::make_unique<FakeClock>(nowMs);
        store_ = std::make_unique<StoreFixture>();
        put(QStringLiteral("accounts/a1"), { { "name", "Smiths" } });
        for (const auto& [id, type] : { std::pair { "p1", UserType::ACCOUNT_MANAGER },
                 std::pair { "c1", UserType::CHILD }, std::pair { "c2", UserType::CHILD } }) {
            Avatar::Fields fields;
            fields.userType = type;
            fields.name = QString::fromLatin1(id).toUpper();
            put(QStringLiteral("accounts/a1/avatars/") + id, Avatar(id, fields).forRequest());
        }
        put(QStringLiteral("devices/pc1"), { { "accountIds", DocumentList { "a1" } }, { "name", "PC" } });
        put(QStringLiteral("devices/other"), { { "accountIds", DocumentList { "a2" } }, { "name", "PC" } });
    }
    void cleanup()
    {
        store_.reset();
        clock_.reset();
    }

    void everyKindReadsBackAndSeedingAgainRewritesTheSame()
    {
        SampleDataSeeder seeder(store_->admin);
        for (int pass = 0; pass < 2; ++pass) {
            const Outcome<void> seeded = finish(seeder.seedAll(QStringLiteral("a1"), nowMs));
            QVERIFY2(seeded.ok(), qPrintable(seeded.ok() ? QString() : seeded.error().toString()));

            const QList<DocumentSnapshot> summaries = all(QStringLiteral("accounts/a1/dailysummary"));
            QCOMPARE(summaries.size(), 2 * SampleDataSeeder::summaryDays);
            QSet<QString> children;
            for (const DocumentSnapshot& document : summaries) {
                const DailySummary summary
                    = DailySummary::fromDocumentSnapshot(document.id(), document.data());
                QVERIFY(summary.fields().activities.completed() >= 1);
                QCOMPARE(summary.fields().deviceMap.keys(), QStringList { "pc1" });
                children.insert(summary.fields().linkedSmartIds.value(0));
            }
            QCOMPARE(children, (QSet<QString> { "avat_c1", "avat_c2" }));

            const QList<DocumentSnapshot> reports = all(QStringLiteral("account_reports"));
            QCOMPARE(reports.size(), 1);
            const AccountReport report
                = AccountReport::fromDocumentSnapshot(reports[0].id(), reports[0].data());
            QVERIFY(!report.isPlaceholder());
            QCOMPARE(report.fields().accountName, QStringLiteral("Smiths"));
            QCOMPARE(report.fields().activeAvatars, 2);
            QCOMPARE(report.fields().usedDevices, 1);

            const QList<DocumentSnapshot> stays
                = all(QStringLiteral("accounts/a1/avatar_location_breadcrumbs"));
            QCOMPARE(stays.size(), 2 * SampleDataSeeder::staysPerChild);
            for (const DocumentSnapshot& document : stays) {
                const auto stay = AvatarBreadcrumb::fromDocumentSnapshot(
                    document.id(), document.data(), LogService::instance());
                QVERIFY(stay.has_value());
                QCOMPARE(stay->fields().deviceId, QStringLiteral("pc1"));
                QVERIFY(stay->lastRecordedAt().toMillisecondsSinceEpoch() <= nowMs);
            }
            // The stays show on the parent's maps only with the location-tracking feature, which
            // seeding switches on once, beside the features already on.
            const std::optional<DocumentMap> account
                = store_->read(QStringLiteral("accounts"), QStringLiteral("a1"));
            QVERIFY(account);
            QCOMPARE(account->value(QStringLiteral("featuresEnabled")).toList(),
                DocumentList { DocumentValue(QStringLiteral("location_tracking")) });

            const QList<DocumentSnapshot> apps = all(QStringLiteral("android_apps"));
            QVERIFY(!apps.isEmpty());
            for (const DocumentSnapshot& document : apps)
                QVERIFY(AndroidAppInfo::fromJson(document.id(), document.data()).isOk());

            const QList<DocumentSnapshot> beats = all(DeviceFunctionHandlers::heartbeatCollection);
            QCOMPARE(beats.size(), SampleDataSeeder::heartbeatMinutes);
            for (const DocumentSnapshot& document : beats) {
                const auto beat = AppHeartbeatMetric::fromDocumentSnapshot(
                    document.id(), document.data(), LogService::instance());
                QVERIFY(beat.has_value());
                QCOMPARE(beat->fields().deviceId, QStringLiteral("pc1"));
                QCOMPARE(beat->fields().accountId, QStringLiteral("a1"));
            }
        }
    }

    void unknownAccountWritesNothing()
    {
        SampleDataSeeder seeder(store_->admin);
        const Outcome<void> seeded = finish(seeder.seedAll(QStringLiteral("nobody"), nowMs));
        QVERIFY(!seeded.ok());
        QCOMPARE(seeded.error().code(), QStringLiteral("not-found"));
        QVERIFY(all(QStringLiteral("android_apps")).isEmpty());
        QVERIFY(all(DeviceFunctionHandlers::heartbeatCollection).isEmpty());
    }

    void webHistoryChunksReadBackInTheReadersForm()
    {
        StorageBackendFixture storage;
        const auto pictures
            = std::make_shared<FirebaseStorage>(storage.shareDrive->context(), QStringLiteral("pictures"));
        Avatar::Fields fields;
        fields.userType = UserType::CHILD;
        const SampleDataSeeder::Family family { QStringLiteral("a1"), QStringLiteral("Smiths"),
            { Avatar(QStringLiteral("c1"), fields), Avatar(QStringLiteral("c2"), fields) },
            { QStringLiteral("pc1") } };
        // At noon today's afternoon has not begun: yesterday's and the day before's chunks.
        const Outcome<int> written = SampleDataSeeder::seedWebHistory(family, nowMs, *pictures);
        QCOMPARE(written.value(), 2 * (SampleDataSeeder::webHistoryDays - 1));

        // Read back as the backend holds them (the storage rules let only the family read them).
        StorageFolder& folder = *storage.backend->storageFolder();
        int chunks = 0;
        for (const QString& day : { QStringLiteral("2026-01-03"), QStringLiteral("2026-01-02") }) {
            const Outcome<StorageFolder::Page> listed = folder.list(
                QStringLiteral("pictures"), QStringLiteral("web_history/v1/a1/") + day, 100, std::nullopt);
            QCOMPARE(listed.value().items.size(), 2);
            for (const QString& path : listed.value().items) {
                ++chunks;
                const Outcome<QByteArray> bytes = folder.read(QStringLiteral("pictures"), path, 0);
                const Outcome<QByteArray> text = GzipCodec::inflate(bytes.value(), 32LL * 1024 * 1024);
                const QList<QByteArray> lines = text.value().split('\n');
                QCOMPARE(lines.size(), SampleDataSeeder::webViewsPerChunk);
                // The name carries 9999999999999 minus the latest end, which the reader filters by.
                const QString name = path.section(QLatin1Char('/'), -1);
                const qint64 latestEnd
                    = 9'999'999'999'999 - name.section(QLatin1Char('_'), 0, 0).toLongLong();
                QVERIFY2(name.endsWith(QStringLiteral("_pc1_0.jsonl.gz"))
                        || name.endsWith(QStringLiteral("_pc1_1.jsonl.gz")),
                    qPrintable(name));
                qint64 maxEnd = 0;
                for (const QByteArray& line : lines) {
                    const WebHistoryRecord record
                        = WebHistoryRecord::fromJson(JsonCodec::parse(line).toMap());
                    QCOMPARE(record.fields().deviceId, QStringLiteral("pc1"));
                    QVERIFY(record.fields().avatarId == QStringLiteral("c1")
                        || record.fields().avatarId == QStringLiteral("c2"));
                    QVERIFY(!record.fields().domain.isEmpty());
                    QCOMPARE(QDateTime::fromMSecsSinceEpoch(record.fields().start, QTimeZone::utc())
                                 .date()
                                 .toString(Qt::ISODate),
                        day);
                    maxEnd = std::max(maxEnd, record.fields().end);
                }
                QCOMPARE(latestEnd, maxEnd);
            }
        }
        QCOMPARE(chunks, written.value());
        // Seeding again rewrites the same objects.
        QCOMPARE(SampleDataSeeder::seedWebHistory(family, nowMs, *pictures).value(), written.value());
        QCOMPARE(folder
                     .list(QStringLiteral("pictures"), QStringLiteral("web_history/v1/a1/2026-01-03"), 100,
                         std::nullopt)
                     .value()
                     .items.size(),
            2);
    }
};

QTEST_GUILESS_MAIN(TestSampleDataSeeder)
#include "test_sample_data_seeder.moc"
