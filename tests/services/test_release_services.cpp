/*
 * Checks the services for release notes and release notifications: the order of their live lists,
 * the handling of unreadable documents, the lookup of a single note and who may write. Documents
 * are mostly seeded straight into the store, so that malformed ones can be included, and then read
 * through a service. Latest collects what a stream delivers, and CapturedLog counts the messages
 * written meanwhile. Each test builds its own services on a fixture that is renewed for every
 * test.
 */
#include "services/release_note_service.h"
#include "services/release_notification_service.h"

#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "foundation/log_service.h"
#include "support/foundation/finish_task.h"
#include "support/model/captured_log.h"
#include "support/services/content_fixture.h"

#include <QTest>

using namespace zentavo;

namespace {

// The latest list a stream delivered, and how many it delivered.
template <class T> struct Latest {
    QList<T> list;
    // Tests wait for this to reach 1 before they look at the list, since the first delivery comes
    // through the event loop.
    int deliveries = 0;
    int errors = 0;
    // Declared last and so destroyed first, which ends the listening before the list and the
    // counters go.
    StreamSubscription subscription;

    // The callbacks hold this object's address, so it must stay where it is, neither moved nor
    // copied, while it follows a stream.
    void follow(const Stream<QList<T>>& stream)
    {
        subscription = stream.listen(
            [this](const QList<T>& value) {
                list = value;
                ++deliveries;
            },
            [this](const Error&) { ++errors; });
    }
};

// Gives the stored form of a note, fit both for seeding and for add(). The items are out of
// alphabetical order on purpose, so that sorting them would show.
DocumentMap note(int platformId, const QString& version, qint64 build)
{
    return ReleaseNote(ReleaseNote::Fields { .platformId = platformId,
                           .version = version,
                           .build = build,
                           .items = { QStringLiteral("b item"), QStringLiteral("a item") } })
        .forRequest();
}

// Turns each note into one line such as "4 1.10.0 (7)": platform id, version and build, the three
// parts of the order.
QStringList versions(const QList<ReleaseNote>& notes)
{
    QStringList texts;
    for (const ReleaseNote& each : notes)
        texts.append(QString::number(each.platformId()) + QLatin1Char(' ') + each.versionWithBuild());
    return texts;
}

} // namespace

class TestReleaseServices : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ContentFixture> fixture_;

    // Writes as admin and past the services, so it works for any collection and with data that a
    // service could not read.
    void seed(const QString& collection, const QString& id, const DocumentMap& data)
    {
        QVERIFY(finish(fixture_->store.admin->collection(collection).doc(id).set(data)).ok());
    }

private Q_SLOTS:
    void init() { fixture_ = std::make_unique<ContentFixture>(); }
    void cleanup() { fixture_.reset(); }

    void notesAreOrderedByPlatformVersionTextAndBuild()
    {
        ReleaseNoteService service(*fixture_, LogService::instance());
        seed(ReleaseNoteService::collectionName, QStringLiteral("n1"), note(4, QStringLiteral("1.9.0"), 2));
        seed(ReleaseNoteService::collectionName, QStringLiteral("n2"), note(4, QStringLiteral("1.10.0"), 7));
        seed(ReleaseNoteService::collectionName, QStringLiteral("n3"), note(1, QStringLiteral("2.0.0"), 1));
        seed(ReleaseNoteService::collectionName, QStringLiteral("n4"), note(4, QStringLiteral("1.9.0"), 1));

        Latest<ReleaseNote> all;
        all.follow(service.releaseNotesStream());
        QTRY_COMPARE(all.deliveries, 1);
        // Versions are ordered as text: 1.10.0 comes before 1.9.0, because "1" sorts before "9" at
        // the first difference. Of the two 1.9.0 notes the lower build comes first.
        QCOMPARE(versions(all.list),
            (QStringList { QStringLiteral("1 2.0.0 (1)"), QStringLiteral("4 1.10.0 (7)"),
                QStringLiteral("4 1.9.0 (1)"), QStringLiteral("4 1.9.0 (2)") }));
        // Items keep their stored order.
        QCOMPARE(
            all.list.first().items(), (QStringList { QStringLiteral("b item"), QStringLiteral("a item") }));

        Latest<ReleaseNote> windows;
        windows.follow(service.releaseNotesByPlatformIdStream(4));
        QTRY_COMPARE(windows.deliveries, 1);
        // n1, n2 and n4 belong to platform 4; n3 belongs to platform 1 and is left out.
        QCOMPARE(versions(windows.list).size(), 3);
    }

    void unreadableNoteIsSkippedAndLoggedOnce()
    {
        ReleaseNoteService service(*fixture_, LogService::instance());
        seed(ReleaseNoteService::collectionName, QStringLiteral("good"), note(1, QStringLiteral("1.0.0"), 1));
        // Everything is valid except items, which is a text where a list is needed; that alone
        // makes the note unreadable.
        seed(ReleaseNoteService::collectionName, QStringLiteral("bad"),
            DocumentMap { { QStringLiteral("platformId"), 1 },
                { QStringLiteral("version"), QStringLiteral("1.0.1") }, { QStringLiteral("build"), 1 },
                { QStringLiteral("items"), QStringLiteral("not a list") } });
        // Opened before the stream is followed, so that the message written while reading is
        // caught.
        testing::CapturedLog log;

        Latest<ReleaseNote> all;
        all.follow(service.releaseNotesStream());
        QTRY_COMPARE(all.deliveries, 1);
        QCOMPARE(all.list.size(), 1);
        QCOMPARE(all.list.first().id(), std::optional<QString>(QStringLiteral("good")));
        // One bad document must not turn into an error of the stream, or the good notes would be
        // lost with it.
        QCOMPARE(all.errors, 0);
        // The log entry names the collection and the document id, which is what leads a maintainer
        // to the bad record.
        QCOMPARE(log.count(QStringLiteral("release_notes/bad")), 1);
    }

    void getFindsTheMatchingNoteOrNone()
    {
        ReleaseNoteService service(*fixture_, LogService::instance());
        seed(ReleaseNoteService::collectionName, QStringLiteral("n1"), note(4, QStringLiteral("1.9.0"), 2));

        const std::optional<ReleaseNote> found = finish(service.get(4, QStringLiteral("1.9.0"), 2));
        QVERIFY(found.has_value());
        QCOMPARE(found->id(), std::optional<QString>(QStringLiteral("n1")));
        // The name is derived from platform id 4; the seeded note was given none.
        QCOMPARE(found->getPlatformName(), QStringLiteral("Win32"));
        // Only the build differs, 3 instead of 2, so all three values have to match.
        QVERIFY(!finish(service.get(4, QStringLiteral("1.9.0"), 3)).has_value());
    }

    void notificationReadingDefaultsAndSorts()
    {
        ReleaseNotificationService service(*fixture_, LogService::instance());
        seed(ReleaseNotificationService::collectionName, QStringLiteral("a"),
            DocumentMap { { QStringLiteral("platformId"), 1 },
                { QStringLiteral("platformName"), QStringLiteral("Win32") },
                { QStringLiteral("releaseGroup"),
                    DocumentList { QStringLiteral("beta"), QStringLiteral("alpha") } } });
        // The id is a text and not a number, so this document is skipped and logged while the
        // other is still delivered.
        seed(ReleaseNotificationService::collectionName, QStringLiteral("b"),
            DocumentMap { { QStringLiteral("platformId"), QStringLiteral("four") } });

        testing::CapturedLog log;
        Latest<ReleaseNotification> all;
        all.follow(service.releaseNotificationsStream());
        QTRY_COMPARE(all.deliveries, 1);
        QCOMPARE(all.list.size(), 1);
        const ReleaseNotification& read = all.list.first();
        QCOMPARE(read.platformId(), 1);
        // The stored name said Win32, but the id is 1: the name follows the id, and the stored one
        // is ignored.
        QCOMPARE(read.platformName(), QStringLiteral("Android"));
        // Groups are sorted when read, unlike the items of a release note, which keep their stored
        // order.
        QCOMPARE(read.releaseGroup(), (QStringList { QStringLiteral("alpha"), QStringLiteral("beta") }));
        QCOMPARE(log.count(QStringLiteral("release_notification/b")), 1);
        // Without a stored platform id the platform is Android, whatever name is stored.
        QCOMPARE(ReleaseNotification::fromDocumentSnapshot(QStringLiteral("c"),
                     DocumentMap { { QStringLiteral("platformName"), QStringLiteral("Win32") } })
                     .platformName(),
            QStringLiteral("Android"));
        // The full text also fixes the defaults for fields that weren't stored: 0 for the build,
        // false for the forced update and empty texts.
        QCOMPARE(read.toString(),
            QStringLiteral(
                "ReleaseNotification{id: a, build: 0, buildUrl: , buildVersion: , forceUpdateVersion: , "
                "forceUpdate: false, releaseNoteId: , platformId: 1, platformName: Android, "
                "releaseGroup: [alpha, beta], releaseNotes: }"));
    }

    void staffWritesRoundTripAndOthersAreRefused()
    {
        ReleaseNotificationService staff(*fixture_, LogService::instance());
        // Has no id yet; the store gives it one on add(), which is why the comparison below takes
        // the id from the stored document.
        const ReleaseNotification made(ReleaseNotification::Fields { .build = 12,
            .buildVersion = QStringLiteral("1.2.0"),
            .platformId = 4,
            .platformName = QStringLiteral("Win32") });
        QVERIFY(finish(staff.add(made)).ok());
        const QList<DocumentSnapshot> stored
            = fixture_->store.readAll(ReleaseNotificationService::collectionName);
        QCOMPARE(stored.size(), 1);
        // Compares whole records, so fields left unset here must also come back with their
        // defaults.
        QCOMPARE(ReleaseNotification::fromDocumentSnapshot(stored.first().id(), stored.first().data()),
            ReleaseNotification(ReleaseNotification::Fields { .id = stored.first().id(),
                .build = 12,
                .buildVersion = QStringLiteral("1.2.0"),
                .platformId = 4,
                .platformName = QStringLiteral("Win32") }));

        // From here on the writes are made by a user with an empty claims map, through services
        // created after the switch.
        fixture_->actAs(Principal::user(QStringLiteral("parent"), DocumentMap()));
        ReleaseNotificationService parent(*fixture_, LogService::instance());
        ReleaseNoteService parentNotes(*fixture_, LogService::instance());
        // Opened after the staff write, so it counts only the refusals that follow.
        testing::CapturedLog log;
        QVERIFY(!finish(parent.update(stored.first().id(), DocumentMap { { QStringLiteral("build"), 13 } }))
                     .ok());
        QVERIFY(!finish(parent.remove(stored.first().id())).ok());
        QVERIFY(!finish(parentNotes.add(note(1, QStringLiteral("9.9.9"), 1))).ok());
        // One message for each refused call: the update, the removal and the added note.
        QCOMPARE(log.count(QStringLiteral("permission-denied")), 3);
        // Still 12 and still there, so neither the update to 13 nor the removal took effect.
        QCOMPARE(fixture_->store.read(ReleaseNotificationService::collectionName, stored.first().id())
                     ->value(QStringLiteral("build")),
            DocumentValue(12));
        QVERIFY(fixture_->store.readAll(ReleaseNoteService::collectionName).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestReleaseServices)
#include "test_release_services.moc"
