/*
 * Tests ApplicationService for uploading a device's applications, listing them live and once, and
 * looking up Android packages in a shared catalogue. The service runs over a provider on the
 * fixture's store, and the tests check it by reading that store directly, by making a single
 * operation fail, and by counting reads. The counts come from the listener tracker, which sends a
 * line per one-shot read to the RecordingSink. That tracker is global, so the test that uses it
 * resets it before and after.
 */
#include "cloud/crash_report_sink.h"
#include "cloud/firestore_listener_tracker.h"
#include "cloud/firestore_provider_impl.h"
#include "foundation/log_service.h"
#include "foundation/secure_platform.h"
#include "services/application_service.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/finish_task.h"
#include "support/services/stream_recorder.h"

#include <QRegularExpression>
#include <QtTest>

using namespace zentavo;

namespace {

// The tracker's breadcrumb lines, which name every one-shot read and its document count.
class RecordingSink final : public CrashReportSink {
public:
    void setCustomKey(const QString&, const QVariant&) override { }
    void log(const QString& line) override { lines.append(line); }

    // Document counts of the catalogue reads, in completion order.
    QList<int> catalogueReads() const
    {
        // The digits after docs= are captured as the count, so a line ending in docs=30 adds 30 to
        // the list. Lines about other reads do not match and are passed over.
        static const QRegularExpression pattern(
            QStringLiteral("fs get ApplicationService.androidAppsInfoFuture docs=(\\d+)"));
        QList<int> counts;
        for (const QString& line : lines) {
            const QRegularExpressionMatch match = pattern.match(line);
            if (match.hasMatch())
                counts.append(match.captured(1).toInt());
        }
        return counts;
    }

    QStringList lines;
};

// Process names run from app0.exe upwards and the document id is derived from the name, so the
// entries are distinct. The first entry is the same for any count above zero, which lets a test
// compare a long upload with applications(1).
QList<DesktopApplication> applications(int count)
{
    QList<DesktopApplication> list;
    for (int i = 0; i < count; ++i) {
        const QString process = QStringLiteral("app%1.exe").arg(i);
        list.append(DesktopApplication(DesktopApplication::keyOfProcess(process),
            WindowsInstalledApp::fromJson({ { "DisplayName", process }, { "ProcessName", process } }),
            std::nullopt));
    }
    return list;
}

QStringList packages(int count)
{
    QStringList ids;
    // The number is padded to two digits, as in com.example.app07, so up to 100 ids sort as text
    // in the same order as their numbers.
    for (int i = 0; i < count; ++i)
        ids.append(QStringLiteral("com.example.app%1").arg(i, 2, 10, QLatin1Char('0')));
    return ids;
}

} // namespace

class TestApplicationService : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> store_;
    std::unique_ptr<FirestoreProviderImpl> provider_;
    std::unique_ptr<ApplicationService> service_;

    CollectionReference deviceApps()
    {
        return store_->admin->collection(QStringLiteral("devices/d1/applications"));
    }
    // Counts what is in the store for device d1 without going through the service under test.
    qsizetype storedApps() { return StoreFixture::await(deviceApps().get()).value().size(); }

private Q_SLOTS:
    void init()
    {
        store_ = std::make_unique<StoreFixture>();
        provider_ = std::make_unique<FirestoreProviderImpl>(store_->admin);
        service_ = std::make_unique<ApplicationService>(*provider_, LogService::instance());
    }
    void cleanup()
    {
        // The reverse of the order in init, as the service was given the provider and the provider
        // the store's database.
        service_.reset();
        provider_.reset();
        store_.reset();
    }

    void uploadsInBatchesOf490_data();
    void uploadsInBatchesOf490();
    void emptyUploadWritesNothing();
    void deviceListsLiveAndOnce();
    void emptyDeviceGivesEmptyLists();
    void catalogueIsReadInSlicesOf30AndCached();
    void unknownPackageIsNotCached();
};

void TestApplicationService::uploadsInBatchesOf490_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("storedWhenFirstBatchFails");

    // The first batch failing shows where the batches end: all of it or none is written.
    QTest::newRow("490") << 490 << 0;
    // Batches of 490 and 1: the first is lost, and the single document of the second is still
    // written.
    QTest::newRow("491") << 491 << 1;
    // Batches of 490, 490 and 20. Without the first, 490 + 20 = 510 documents remain, so a failed
    // batch does not stop those after it.
    QTest::newRow("1000") << 1000 << 510;
}

void TestApplicationService::uploadsInBatchesOf490()
{
    QFETCH(int, count);
    QFETCH(int, storedWhenFirstBatchFails);

    QVERIFY(finish(service_->uploadDesktopApplicationsNew(applications(count), QStringLiteral("d1"))).ok());
    QCOMPARE(storedApps(), count);
    // Compares one stored document in full, so the upload is checked for content and not just for
    // its count.
    const DesktopApplication first = applications(1).first();
    QCOMPARE(StoreFixture::await(deviceApps().doc(first.id()).get()).value().data(), first.toMapNew());

    // The failing run goes to a second device whose list starts empty, so the documents of the
    // first upload cannot blur the count.
    QVERIFY(StoreFixture::await(
        store_->admin->collection(QStringLiteral("devices")).doc(QStringLiteral("d2")).set({}))
                .ok());
    // The fault hits one write and is then used up, which leaves the later batches to succeed. The
    // upload as a whole must still report the error.
    store_->store->faults().failNext(FaultInjector::Operation::Write,
        QStringLiteral("devices/d2/applications"), QStringLiteral("unavailable"));
    const Outcome<void> failed
        = finish(service_->uploadDesktopApplicationsNew(applications(count), QStringLiteral("d2")));
    QVERIFY(!failed.ok());
    QCOMPARE(failed.error().code(), QStringLiteral("unavailable"));
    QCOMPARE(StoreFixture::await(store_->admin->collection(QStringLiteral("devices/d2/applications")).get())
                 .value()
                 .size(),
        storedWhenFirstBatchFails);
}

void TestApplicationService::emptyUploadWritesNothing()
{
    QVERIFY(finish(service_->uploadDesktopApplicationsNew({}, QStringLiteral("d1"))).ok());
    QCOMPARE(storedApps(), 0);
    // An empty list is a success with nothing to do, but a list without a device id is an error.
    QVERIFY(!finish(service_->uploadDesktopApplicationsNew(applications(1), QString())).ok());
}

void TestApplicationService::deviceListsLiveAndOnce()
{
    StreamRecorder<QList<DesktopApplication>> live(service_->desktopApplicationsStream(QStringLiteral("d1")));
    // Waits for the first, still empty, list before uploading, so that the three entries seen next
    // come from a live update.
    QVERIFY(live.waitForValues(1));
    QVERIFY(finish(service_->uploadDesktopApplicationsNew(applications(3), QStringLiteral("d1"))).ok());
    QTRY_COMPARE(live.last().size(), 3);

    const Outcome<QList<Application>> once
        = finish(service_->desktopApplicationsFuture(QStringLiteral("d1")));
    QVERIFY(once.ok());
    QCOMPARE(once.value().size(), 3);
    QCOMPARE(once.value().first().deviceId(), QStringLiteral("d1"));
    QCOMPARE(once.value().first().processName(), std::optional<QString>(QStringLiteral("app0.exe")));

    // The document is called m1 while its id field says com.example. The expected application
    // takes its identifier from the field and its device id from the argument of the call.
    QVERIFY(StoreFixture::await(store_->admin->doc(QStringLiteral("devices/d1/mobile_applications/m1"))
                                    .set({ { "id", "com.example" }, { "appName", "Example" } }))
                .ok());
    const Outcome<QList<MobileApplication>> mobile
        = finish(service_->mobileApplicationsFuture(QStringLiteral("d1")));
    QVERIFY(mobile.ok());
    QCOMPARE(
        mobile.value(), (QList<MobileApplication> { MobileApplication("com.example", "Example", "d1") }));

    // A failed one-shot read has to come back as an error with its code, not as an empty list.
    store_->store->faults().failNext(FaultInjector::Operation::Query,
        QStringLiteral("devices/d1/applications"), QStringLiteral("unavailable"));
    const Outcome<QList<Application>> failed
        = finish(service_->desktopApplicationsFuture(QStringLiteral("d1")));
    QVERIFY(!failed.ok());
    QCOMPARE(failed.error().code(), QStringLiteral("unavailable"));
}

void TestApplicationService::emptyDeviceGivesEmptyLists()
{
    StreamRecorder<QList<DesktopApplication>> live(service_->desktopApplicationsStream(QStringLiteral("d9")));
    // A device without applications still sends a value, an empty list, so a listener is not left
    // waiting.
    QVERIFY(live.waitForValues(1));
    QVERIFY(live.last().isEmpty());
    QVERIFY(finish(service_->desktopApplicationsFuture(QStringLiteral("d9"))).value().isEmpty());
    // Without a device the query cannot be made: an ended stream and an empty list.
    StreamRecorder<QList<DesktopApplication>> none(service_->desktopApplicationsStream(QString()));
    QVERIFY(none.isDone());
    QVERIFY(finish(service_->desktopApplicationsFuture(QString())).value().isEmpty());
}

void TestApplicationService::catalogueIsReadInSlicesOf30AndCached()
{
    // Holds until the end of the test, when its destructor ends the override.
    const SecurePlatform::ScopedOverride platform(SecurePlatform::Kind::Android);
    auto sink = std::make_shared<RecordingSink>();
    FirestoreListenerTracker::resetForTesting();
    FirestoreListenerTracker::setCrashReportSink(sink);

    // With slices of 30 ids, 65 packages take three reads: 30, 30 and 5.
    const QStringList ids = packages(65);
    WriteBatch batch = store_->admin->batch();
    for (const QString& id : ids)
        batch.set(
            store_->admin->doc(QStringLiteral("android_apps/") + id), { { "name", id }, { "status", "OK" } });
    QVERIFY(StoreFixture::await(batch.commit()).ok());

    const QHash<QString, AndroidAppInfo> found = finish(service_->androidAppsInfoFuture(ids));
    QCOMPARE(found.size(), 65);
    QCOMPARE(found.constFind(ids.last())->fields().name, std::optional<QString>(ids.last()));
    QList<int> reads = sink->catalogueReads();
    // The counts are recorded as the reads complete, and that order is not fixed, so they are
    // sorted before the comparison.
    std::sort(reads.begin(), reads.end());
    QCOMPARE(reads, (QList<int> { 5, 30, 30 }));

    // Known now: no read at all, even with the catalogue gone.
    QVERIFY(
        StoreFixture::await(store_->admin->doc(QStringLiteral("android_apps/") + ids.first()).remove()).ok());
    sink->lines.clear();
    QCOMPARE(finish(service_->androidAppsInfoFuture(ids)).size(), 65);
    // The first package was just removed from the store and yet all 65 are found, which together
    // with the missing read lines shows that the answer came from the cache.
    QVERIFY(sink->catalogueReads().isEmpty());
    QCOMPARE(service_->cachedPackages(), 65);

    // The sink and the tracker's state are global, so they are put back before other tests run.
    FirestoreListenerTracker::setCrashReportSink(nullptr);
    FirestoreListenerTracker::resetForTesting();
}

void TestApplicationService::unknownPackageIsNotCached()
{
    QVERIFY(StoreFixture::await(
        store_->admin->doc(QStringLiteral("android_apps/known")).set({ { "status", "OK" } }))
                .ok());
    QVERIFY(!finish(service_->androidAppInfoFuture(QStringLiteral("unknown"))));
    // A package that was not found leaves no entry. If the miss were kept, the lookup further down
    // would not see the document added in between.
    QCOMPARE(service_->cachedPackages(), 0);

    // Found later once the catalogue has it.
    QVERIFY(StoreFixture::await(
        store_->admin->doc(QStringLiteral("android_apps/unknown")).set({ { "status", "OK" } }))
                .ok());
    const std::optional<AndroidAppInfo> later
        = finish(service_->androidAppInfoFuture(QStringLiteral("unknown")));
    QVERIFY(later);
    QVERIFY(later->isOk());

    // A failed read returns what the cache had.
    store_->store->faults().failNext(
        FaultInjector::Operation::Query, QStringLiteral("android_apps"), QStringLiteral("unavailable"));
    const QHash<QString, AndroidAppInfo> partial
        = finish(service_->androidAppsInfoFuture({ QStringLiteral("unknown"), QStringLiteral("known") }));
    // Only one of the two ids was looked up before. The read for the other fails, and the method
    // returns a plain hash with no room for an error, so the caller gets the cached entry alone.
    QCOMPARE(partial.keys(), QStringList { QStringLiteral("unknown") });
}

QTEST_GUILESS_MAIN(TestApplicationService)
#include "test_application_service.moc"
