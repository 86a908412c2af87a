/*
 * Runs the storage client against a temporary folder on disk and checks uploads, downloads,
 * metadata, listings, access rules, progress and planned faults. init() builds a provider from a
 * folder, three bucket names, an endpoint and a callback that returns m_principal; tests then work
 * through ref() and wait for results with finish(). Assigning m_principal changes who the next
 * operation runs as, and moving m_clock changes timestamps and lets delayed upload steps go on.
 * Tests begin as staff, so a refusal seen without switching principal comes from the path or the
 * data and not from missing rights.
 */
#include "cloud/claim_names.h"
#include "cloud/firebase_storage.h"
#include "cloud/firebase_storage_provider_impl.h"
#include "cloud/storage_buckets.h"
#include "cloud/storage_error_codes.h"
#include "cloud/storage_fault_injector.h"
#include "cloud/storage_folder.h"
#include "cloud/storage_list_result.h"
#include "cloud/storage_upload_task.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/finish_task.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zentavo;

// QTest needs this to carry a Principal in a data column, as accessFollowsThePrincipal does. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(zentavo::Principal)

namespace {

using zentavo::finish;

// Lets an upload task be awaited like the other operations. The using declaration above is needed
// because ordinary lookup inside this namespace would otherwise stop at this overload and not
// reach zentavo::finish.
Outcome<StorageTaskSnapshot> finish(const std::shared_ptr<StorageUploadTask>& task)
{
    return finish(task->result());
}

const QString mainBucket = QStringLiteral("main-bucket");
const QString logsBucket = QStringLiteral("logs-bucket");
const QString shareBucket = QStringLiteral("share-bucket");

// A signed-in family user: member("acc") has the id u-acc and the account claim acc. The access
// rules compare that claim with the account part of a path, as in web_history/v1/acc.
Principal member(const QString& accountId)
{
    return Principal::user(QStringLiteral("u-") + accountId,
        DocumentMap { { QString::fromLatin1(ClaimNames::accountId), accountId } });
}

// Carries the super admin role and no account claim, so its access rests on the role alone.
Principal staff()
{
    return Principal::user(QStringLiteral("staff"),
        DocumentMap {
            { QString::fromLatin1(ClaimNames::role), QString::fromLatin1(ClaimNames::superAdminRole) } });
}

QString codeOf(const Error& error)
{
    return error.code();
}

} // namespace

class TestFirebaseStorage : public QObject {
    Q_OBJECT

private:
    // cleanup() releases these in a fixed order, from the provider down to the clock.
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::shared_ptr<StorageFolder> m_folder;
    std::unique_ptr<FirebaseStorageProviderImpl> m_provider;
    // Read by the provider through the callback set in init(), so a new value also applies to
    // references made earlier.
    Principal m_principal;

    StorageReference ref(const QString& path, const QString& bucket = mainBucket)
    {
        return m_provider->storageFor(bucket)->ref(path);
    }

    // Writes as staff, whatever the test's principal is.
    void seed(const QString& path, const QByteArray& bytes, const QString& bucket = mainBucket)
    {
        // Swaps in staff and keeps the test's principal for putting back. The upload is finished
        // before the swap is undone, so it runs as staff throughout.
        const Principal before = std::exchange(m_principal, staff());
        const auto outcome = finish(ref(path, bucket).putData(bytes));
        m_principal = before;
        // Comes after the principal is restored because a failing QVERIFY2 returns at once. It
        // leaves just this helper: the test is marked as failed, but its next line still runs.
        QVERIFY2(outcome.ok(), outcome.ok() ? "" : qPrintable(outcome.error().toString()));
    }

private Q_SLOTS:
    void init()
    {
        // QTest calls init() before each test function and each data row, so every row gets an
        // empty folder and a clock set to the same start time.
        m_clock = std::make_unique<FakeClock>(1'767'358'245'000);
        m_dir = std::make_unique<QTemporaryDir>();
        m_folder = std::make_shared<StorageFolder>(m_dir->filePath(QStringLiteral("storage")));
        m_principal = staff();
        FirebaseStorage::Context context;
        context.folder = m_folder;
        // The names are given by position, so main, logs and share must stay in this order. The
        // first is also the bucket that storage() without an argument uses, as the addresses in
        // filesUploadFromDiskAndAGivenTokenIsKept show.
        context.buckets
            = std::make_shared<StorageBuckets>(StorageBuckets { mainBucket, logsBucket, shareBucket });
        context.endpoint = QUrl(QStringLiteral("http://127.0.0.1:8780/storage"));
        // Captures this and not the value of m_principal, so the principal is looked up when the
        // callback is called and tests can change it midway.
        context.principal = [this] { return m_principal; };
        m_provider = std::make_unique<FirebaseStorageProviderImpl>(context);
    }

    void cleanup()
    {
        // The provider goes first because it holds the folder. The folder's path lies inside the
        // temporary directory, which is deleted from disk when m_dir is reset, and the clock
        // outlives them all.
        m_provider.reset();
        m_folder.reset();
        m_dir.reset();
        m_clock.reset();
    }

    void storedObjectsComeBackWithTheirMetadata_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("givenType");
        QTest::addColumn<QString>("storedType");
        // The length is passed explicitly. An empty givenType means that no type is sent and that
        // the expected one follows from the file name, here image/png from .png.
        QTest::addRow("picture, type from the name") << "avatar/kid1.png" << QByteArray("\x89PNG", 4) << ""
                                                     << "image/png";
        QTest::addRow("text with its type") << "report_issue/notes" << QByteArray("hello") << "text/plain"
                                            << "text/plain";
        QTest::addRow("unknown extension") << "automation/run.zzq" << QByteArray("x") << ""
                                           << "application/octet-stream";
        QTest::addRow("empty object") << "activity/empty.jpg" << QByteArray() << ""
                                      << "image/jpeg";
        QTest::addRow("blank in the name") << "activity/my picture.jpg" << QByteArray(300'000, 'b') << ""
                                           << "image/jpeg";
    }

    void storedObjectsComeBackWithTheirMetadata()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, givenType);
        QFETCH(QString, storedType);
        StorageMetadata metadata;
        // The type is left unset for an empty column, since setting an empty string would be a
        // different request from giving none.
        if (!givenType.isEmpty()) {
            metadata.contentType = givenType;
        }
        metadata.customMetadata.insert(QStringLiteral("uploadedAt"), QStringLiteral("2026-01-02T12:50:45"));
        const auto uploaded = finish(ref(path).putData(bytes, metadata));
        QVERIFY(uploaded.ok());
        QCOMPARE(uploaded.value().state, StorageTaskSnapshot::State::Success);
        QCOMPARE(uploaded.value().bytesTransferred, bytes.size());

        const auto data = finish(ref(path).getData());
        QVERIFY(data.ok());
        QCOMPARE(data.value(), bytes);
        const auto stored = finish(ref(path).getMetadata());
        QVERIFY(stored.ok());
        QCOMPARE(stored.value().contentType, storedType);
        QCOMPARE(stored.value().size, bytes.size());
        QCOMPARE(stored.value().fullPath, path);
        QCOMPARE(stored.value().customMetadata.value(QStringLiteral("uploadedAt")), "2026-01-02T12:50:45");
        // The clock has not moved since the upload, so its current time is also the creation time.
        QCOMPARE(stored.value().timeCreatedMs, m_clock->nowMs());
        // The upload's own result must carry the same metadata that a later query returns, token
        // and times included.
        QCOMPARE(stored.value(), *uploaded.value().metadata);

        // A second upload replaces the bytes but keeps the address valid.
        m_clock->advance(5000);
        // The umlaut takes two bytes in UTF-8, so these eight characters are stored as nine bytes;
        // the last check compares bytes and would notice another encoding.
        QVERIFY(finish(ref(path).putString(QStringLiteral("änderung"))).ok());
        const auto again = finish(ref(path).getMetadata());
        // The token is part of the download address, so keeping it is what lets addresses handed
        // out earlier go on working.
        QCOMPARE(again.value().downloadToken, stored.value().downloadToken);
        QCOMPARE(again.value().timeCreatedMs, stored.value().timeCreatedMs);
        // Creation stays at the first upload while the update time follows the clock, 5000 ms
        // later.
        QCOMPARE(again.value().updatedMs, stored.value().timeCreatedMs + 5000);
        QCOMPARE(finish(ref(path).getData()).value(), QStringLiteral("änderung").toUtf8());
    }

    // Changing the content type keeps what the object is and where its address leads; only a
    // principal that may write the object changes it, and only an object that exists.
    void theContentTypeChangesAndTheRestStays()
    {
        const QString path = QStringLiteral("activity/photo.bin");
        StorageMetadata given;
        given.customMetadata.insert(QStringLiteral("uploadedAt"), QStringLiteral("then"));
        // No type is given and .bin yields the general one, so the later change to image/jpeg is
        // visible.
        QVERIFY(finish(ref(path).putData(QByteArray(1000, 'p'), given)).ok());
        const StorageObjectMetadata before = finish(ref(path).getMetadata()).value();
        QCOMPARE(before.contentType, QStringLiteral("application/octet-stream"));

        m_clock->advance(3000);
        StorageMetadata changes;
        changes.contentType = QStringLiteral("image/jpeg");
        changes.customMetadata.insert(QStringLiteral("by"), QStringLiteral("staff"));
        // Custom entries are merged, not replaced: uploadedAt from the upload stays and by is
        // added next to it. The bytes are left alone, as the final read of 1000 bytes confirms.
        const Outcome<StorageObjectMetadata> changed = finish(ref(path).updateMetadata(changes));
        QVERIFY(changed.ok());
        QCOMPARE(changed.value().contentType, QStringLiteral("image/jpeg"));
        const StorageObjectMetadata after = finish(ref(path).getMetadata()).value();
        QCOMPARE(after, changed.value());
        QCOMPARE(after.downloadToken, before.downloadToken);
        QCOMPARE(after.timeCreatedMs, before.timeCreatedMs);
        QCOMPARE(after.updatedMs, before.timeCreatedMs + 3000);
        QCOMPARE(after.customMetadata.value(QStringLiteral("uploadedAt")), QStringLiteral("then"));
        QCOMPARE(after.customMetadata.value(QStringLiteral("by")), QStringLiteral("staff"));
        QCOMPARE(finish(ref(path).getData()).value(), QByteArray(1000, 'p'));

        // Without a content type only the custom entries change.
        StorageMetadata entryOnly;
        entryOnly.customMetadata.insert(QStringLiteral("by"), QStringLiteral("again"));
        QCOMPARE(
            finish(ref(path).updateMetadata(entryOnly)).value().contentType, QStringLiteral("image/jpeg"));

        // Still run as staff, so the error is about the missing object and not about rights.
        QCOMPARE(finish(ref(QStringLiteral("activity/none.png")).updateMetadata(changes)).error().code(),
            storage_error::objectNotFound);
        seed(QStringLiteral("report_issue/r.png"), "x");
        m_principal = Principal::signedOut();
        // Signed-out users may read public pictures but not change them, and metadata counts as a
        // change.
        QCOMPARE(finish(ref(path).updateMetadata(changes)).error().code(), storage_error::unauthorized);
        // A family may write below report_issue but not read there, and the update needs only the
        // right to write.
        m_principal = member(QStringLiteral("acc"));
        changes.contentType = QStringLiteral("text/plain");
        QVERIFY(finish(ref(QStringLiteral("report_issue/r.png")).updateMetadata(changes)).ok());
        // Back to staff for the check, because the family principal would be refused when reading
        // this metadata.
        m_principal = staff();
        QCOMPARE(finish(ref(QStringLiteral("report_issue/r.png")).getMetadata()).value().contentType,
            QStringLiteral("text/plain"));
    }

    void filesUploadFromDiskAndAGivenTokenIsKept()
    {
        const QString local = m_dir->filePath(QStringLiteral("photo.bin"));
        QFile file(local);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(70'000, 'p'));
        // Closing flushes the 70'000 bytes to disk; putFile() gets just the path, so anything
        // still buffered here would be missing from the upload.
        file.close();
        StorageMetadata metadata;
        metadata.downloadToken = QStringLiteral("0b7c5a52-3b0e-4a3c-9c1e-5c1a4f6b2d10");
        const std::shared_ptr<StorageUploadTask> upload
            = ref(QStringLiteral("quiz/q1.bin")).putFile(local, metadata);
        QVERIFY(finish(upload).ok());
        // Every caller of the task's result gets the same outcome.
        const Outcome<StorageTaskSnapshot> again = finish(upload);
        QVERIFY(again.ok());
        QCOMPARE(again.value().totalBytes, qint64(70'000));
        QVERIFY(again.value().metadata.has_value());
        QCOMPARE(again.value().metadata->fullPath, QStringLiteral("quiz/q1.bin"));
        QCOMPARE(finish(ref(QStringLiteral("quiz/q1.bin")).getData()).value(), QByteArray(70'000, 'p'));
        const auto address = finish(ref(QStringLiteral("quiz/q1.bin")).getDownloadURL());
        // The slash in the object path becomes %2F, so the whole path forms one segment of the
        // address. The token given in the metadata appears unchanged at the end.
        QCOMPARE(address.value(),
            QStringLiteral("http://127.0.0.1:8780/storage/v0/b/main-bucket/o/quiz%2Fq1.bin?alt=media&token="
                           "0b7c5a52-3b0e-4a3c-9c1e-5c1a4f6b2d10"));
        // The public form is built from the path alone: it has no token, and no object named a
        // b.jpg was stored by this test. The blank is encoded as %20.
        QCOMPARE(m_provider->storage()->publicDownloadUrl(QStringLiteral("activity/a b.jpg")),
            QStringLiteral(
                "http://127.0.0.1:8780/storage/v0/b/main-bucket/o/activity%2Fa%20b.jpg?alt=media"));

        // An absent local file gives the unknown code. objectNotFound is used for objects missing
        // from the bucket.
        const auto missing = finish(ref(QStringLiteral("quiz/none")).putFile(m_dir->filePath("absent")));
        QCOMPARE(missing.error().code(), storage_error::unknown);
    }

    void folderListingsComeInPagesInNameOrder()
    {
        for (int i = 0; i < 250; ++i) {
            // Pads the number to three digits so that name order equals number order. Without the
            // zeros, 10.gz would sort before 2.gz and the checks on first and last would not hold.
            seed(QStringLiteral("web_history/v1/acc/2026-01-02/%1.gz").arg(i, 3, 10, QLatin1Char('0')), "x");
        }
        // Adds one subfolder, which a listing of the day returns as a prefix and not as an item.
        seed(QStringLiteral("web_history/v1/acc/2026-01-02/sub/deeper.gz"), "x");
        QStringList seen;
        QList<int> pageSizes;
        StorageListOptions options { 100, std::nullopt };
        const StorageReference day = ref(QStringLiteral("web_history/v1/acc/2026-01-02"));
        // The first round sends no token, and each page supplies the one for the next until a page
        // has none. A do loop fits because an empty token means both the start and the end.
        do {
            const auto page = finish(day.list(options));
            QVERIFY(page.ok());
            // Items and prefixes share the page limit: 250 objects and one folder make 251
            // entries, hence pages of 100, 100 and 51.
            pageSizes << page.value().items.size() + page.value().prefixes.size();
            for (const StorageReference& item : page.value().items) {
                seen << item.name();
            }
            options.pageToken = page.value().nextPageToken;
        } while (options.pageToken);
        QCOMPARE(pageSizes, (QList<int> { 100, 100, 51 }));
        QCOMPARE(seen.size(), 250);
        QCOMPARE(seen.first(), "000.gz");
        QCOMPARE(seen.last(), "249.gz");
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));

        // Listings cover one level. Seen from the account folder there is the day as a prefix, and
        // none of the objects below it appear.
        const auto all = finish(ref(QStringLiteral("web_history/v1/acc")).listAll());
        QCOMPARE(all.value().prefixes.size(), 1);
        QCOMPARE(all.value().prefixes.first().fullPath(), "web_history/v1/acc/2026-01-02");
        QCOMPARE(all.value().items.size(), 0);
        QCOMPARE(all.value().prefixes.first().parent()->fullPath(), "web_history/v1/acc");

        // A token that didn't come from a listing is refused and does not restart at the first
        // page.
        const auto bad = finish(day.list(StorageListOptions { 100, QStringLiteral("%%%") }));
        QCOMPARE(bad.error().code(), storage_error::invalidArgument);
        // A folder that was never written lists as empty, with no error. Callers can't tell it
        // from one whose objects were deleted.
        const auto empty = finish(ref(QStringLiteral("web_history/v1/none")).listAll());
        QVERIFY(empty.ok() && empty.value().items.isEmpty());
    }

    void anObjectAndAFolderMayShareAName()
    {
        // On disk an object ends in .o and a folder in .d, as the symbolic link test shows, so a.o
        // and a.d can lie side by side. Plain names would clash here.
        seed(QStringLiteral("automation/a"), "object");
        seed(QStringLiteral("automation/a/b"), "inside");
        const auto all = finish(ref(QStringLiteral("automation")).listAll());
        QCOMPARE(all.value().items.size(), 1);
        QCOMPARE(all.value().prefixes.size(), 1);
        QCOMPARE(finish(ref(QStringLiteral("automation/a")).getData()).value(), QByteArray("object"));

        // Deleting the last object of a folder removes the folder from listings.
        QVERIFY(finish(ref(QStringLiteral("automation/a/b")).deleteObject()).ok());
        QCOMPARE(finish(ref(QStringLiteral("automation")).listAll()).value().prefixes.size(), 0);
        const auto gone = finish(ref(QStringLiteral("automation/a/b")).getData());
        QCOMPARE(gone.error().code(), storage_error::objectNotFound);
        // Deleting is not repeatable: a second attempt reports the missing object and does not
        // succeed quietly.
        QCOMPARE(finish(ref(QStringLiteral("automation/a/b")).deleteObject()).error().code(),
            storage_error::objectNotFound);
    }

    void downloadsStopAtTheirCap()
    {
        seed(QStringLiteral("web_history/v1/acc/2026-01-02/chunk"), QByteArray(1'048'576, 'c'));
        seed(QStringLiteral("web_history/v1/acc/2026-01-02/bigger"), QByteArray(1'048'577, 'c'));
        // The cap is inclusive: exactly 1'048'576 bytes still come through, while the object one
        // byte larger fails as a whole and no shortened data is returned.
        QCOMPARE(finish(ref(QStringLiteral("web_history/v1/acc/2026-01-02/chunk")).getData(1'048'576))
                     .value()
                     .size(),
            1'048'576);
        const auto over
            = finish(ref(QStringLiteral("web_history/v1/acc/2026-01-02/bigger")).getData(1'048'576));
        QCOMPARE(over.error().code(), storage_error::tooLarge);
    }

    void pathsThatCouldLeaveTheBucketAreRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addRow("dot dot") << "../x";
        QTest::addRow("dot dot inside") << "activity/../../x";
        QTest::addRow("encoded dot dot") << "%2e%2e/x";
        QTest::addRow("encoded slash then dot dot") << "activity/%2F../x";
        QTest::addRow("leading slash") << "/activity/x";
        QTest::addRow("encoded leading slash") << "%2Factivity/x";
        QTest::addRow("backslash") << "activity\\..\\x";
        // The nul is appended as a QChar because a plain C string would end at it and the row
        // would test an ordinary path.
        QTest::addRow("nul") << QStringLiteral("activity/x") + QChar(0) + QStringLiteral("y");
        QTest::addRow("encoded nul") << "activity/x%00";
        QTest::addRow("dot") << "activity/./x";
        QTest::addRow("empty segment") << "activity//x";
        // Gives 1109 characters, none of them forbidden, so the refusal rests on length alone.
        QTest::addRow("too long") << QStringLiteral("activity/") + QString(1100, QLatin1Char('a'));
    }

    void pathsThatCouldLeaveTheBucketAreRefused()
    {
        QFETCH(QString, path);
        // Made directly and not through ref() and child(). child() drops empty segments, as
        // referencesNameTheirPlace shows with avatar//kid/, and a path tidied like that would no
        // longer be a refused one.
        const StorageReference target(m_provider->storage(), path);
        QCOMPARE(codeOf(finish(target.putData("x")).error()), storage_error::invalidArgument);
        QCOMPARE(codeOf(finish(target.getData()).error()), storage_error::invalidArgument);
        QCOMPARE(codeOf(finish(target.getMetadata()).error()), storage_error::invalidArgument);
        QCOMPARE(codeOf(finish(target.listAll()).error()), storage_error::invalidArgument);
        QCOMPARE(codeOf(finish(target.deleteObject()).error()), storage_error::invalidArgument);
        // Nothing was written anywhere.
        QDirIterator files(m_dir->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        QVERIFY(!files.hasNext());
    }

    void symbolicLinksBelowABucketAreNotFollowed()
    {
        // Also creates the activity.d folder on disk, which has to exist before links can be
        // placed in it.
        seed(QStringLiteral("activity/real.jpg"), "x");
        const QString outside = m_dir->filePath(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(outside));
        QFile secret(outside + QStringLiteral("/secret.o"));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("{}\nsecret");
        secret.close();
        const QString bucketFolder = m_folder->rootPath() + QLatin1Char('/') + mainBucket;
        // The names follow the on-disk form: link.d would pass for the folder activity/link, and
        // s.o below for the object activity/s. Both lead outside the storage root.
        QVERIFY(QFile::link(outside, bucketFolder + QStringLiteral("/activity.d/link.d")));
        QVERIFY(QFile::link(
            outside + QStringLiteral("/secret.o"), bucketFolder + QStringLiteral("/activity.d/s.o")));

        QCOMPARE(codeOf(finish(ref(QStringLiteral("activity/link/secret")).getData()).error()),
            storage_error::invalidArgument);
        QCOMPARE(codeOf(finish(ref(QStringLiteral("activity/s")).getData()).error()),
            storage_error::invalidArgument);
        QCOMPARE(codeOf(finish(ref(QStringLiteral("activity/link/new")).putData("x")).error()),
            storage_error::invalidArgument);
        QCOMPARE(codeOf(finish(ref(QStringLiteral("activity/link")).listAll()).error()),
            storage_error::invalidArgument);
        // Listing the parent still works. It leaves the two links out and returns real.jpg alone.
        const auto listed = finish(ref(QStringLiteral("activity")).listAll());
        QCOMPARE(listed.value().items.size(), 1);
        QCOMPARE(listed.value().prefixes.size(), 0);
        // The refused upload to activity/link/new must not have left a file behind the link.
        QCOMPARE(QDir(outside).entryList(QDir::Files), QStringList { "secret.o" });
    }

    void accessFollowsThePrincipal_data()
    {
        QTest::addColumn<Principal>("who");
        QTest::addColumn<QString>("bucket");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("mayRead");
        QTest::addColumn<bool>("mayWrite");
        const Principal out = Principal::signedOut();
        // This member belongs to acc, so paths with acc are its own and those with other belong to
        // a different family.
        const Principal family = member(QStringLiteral("acc"));
        QTest::addRow("signed out, public picture") << out << mainBucket << "avatar/a.png" << true << false;
        QTest::addRow("signed out, web history")
            << out << mainBucket << "web_history/v1/acc/d/c" << false << false;
        QTest::addRow("signed out, export") << out << shareBucket << "distribution/x.json" << false << false;
        QTest::addRow("family, picture") << family << mainBucket << "activity/p.jpg" << true << true;
        // Reading and writing are granted separately. Attachments and logs can be sent but not
        // read back by the family, while its history and exports can be read but not changed.
        QTest::addRow("family, attachment") << family << mainBucket << "report_issue/r.jpg" << false << true;
        QTest::addRow("family, own history")
            << family << mainBucket << "web_history/v1/acc/d/c" << true << false;
        QTest::addRow("family, other history")
            << family << mainBucket << "web_history/v1/other/d/c" << false << false;
        QTest::addRow("family, own logs")
            << family << logsBucket << "zentavo_logs/acc/dev/f.txt" << false << true;
        QTest::addRow("family, other logs")
            << family << logsBucket << "zentavo_logs/other/dev/f.txt" << false << false;
        QTest::addRow("family, export") << family << shareBucket << "distribution/x.json" << true << false;
        QTest::addRow("family, bucket root") << family << mainBucket << "x" << false << false;
        QTest::addRow("staff, other logs")
            << staff() << logsBucket << "zentavo_logs/other/dev/f.txt" << true << true;
        QTest::addRow("staff, anywhere") << staff() << shareBucket << "anything/else" << true << true;
        // Signed in but without an account claim, so no account's history matches, whatever the
        // path names.
        QTest::addRow("no account claim, history") << Principal::user(QStringLiteral("u"), {}) << mainBucket
                                                   << "web_history/v1/x/d" << false << false;
    }

    void accessFollowsThePrincipal()
    {
        QFETCH(Principal, who);
        QFETCH(QString, bucket);
        QFETCH(QString, path);
        QFETCH(bool, mayRead);
        QFETCH(bool, mayWrite);
        // Stored as staff first, so that a failed read below means refusal and not a missing
        // object.
        seed(path, "seeded", bucket);
        m_principal = who;
        const auto read = finish(ref(path, bucket).getData());
        QCOMPARE(read.ok(), mayRead);
        if (!mayRead) {
            QCOMPARE(read.error().code(), storage_error::unauthorized);
            // The address is refused along with the bytes, since it would open them to whoever
            // holds it.
            QVERIFY(!finish(ref(path, bucket).getDownloadURL()).ok());
        }
        const auto write = finish(ref(path, bucket).putData("changed"));
        QCOMPARE(write.ok(), mayWrite);
        // Read as staff because some rows may write without reading. A refused upload must leave
        // the seeded bytes as they were.
        m_principal = staff();
        QCOMPARE(finish(ref(path, bucket).getData()).value(),
            mayWrite ? QByteArray("changed") : QByteArray("seeded"));
    }

    void uploadsReportProgressAndCanBeCancelled()
    {
        m_provider->faults().setUploadStepDelay(1000);
        // Three full steps and ten more bytes make four steps, the last one short.
        const QByteArray bytes(3 * FirebaseStorage::uploadStepBytes + 10, 'u');
        auto task = ref(QStringLiteral("activity/big.jpg")).putData(bytes);
        QList<StorageTaskSnapshot> seen;
        bool ended = false;
        auto subscription = task->snapshotEvents().listen(
            [&](const StorageTaskSnapshot& s) { seen << s; }, [](const Error&) {}, [&] { ended = true; });
        // Snapshots arrive through the event loop, so QTRY_COMPARE keeps it running until the
        // first is there. The first step needs no move of the clock; the later ones wait 1000 ms
        // each.
        QTRY_COMPARE(seen.size(), 1);
        QCOMPARE(seen.first().bytesTransferred, FirebaseStorage::uploadStepBytes);
        QCOMPARE(seen.first().totalBytes, bytes.size());
        for (int i = 0; i < 4; ++i) {
            m_clock->advance(1000);
        }
        QTRY_VERIFY(ended);
        QCOMPARE(seen.size(), 5); // four steps and the final snapshot
        QCOMPARE(seen.last().state, StorageTaskSnapshot::State::Success);
        // The fourth snapshot already counts all the bytes; the fifth repeats the total and brings
        // the Success state.
        QCOMPARE(seen.at(3).bytesTransferred, bytes.size());

        auto cancelled = ref(QStringLiteral("activity/never.jpg")).putData(bytes);
        // Waits until one step is through, so the cancel hits an upload that is under way and not
        // one still to start.
        QTRY_COMPARE(cancelled->snapshot().bytesTransferred, FirebaseStorage::uploadStepBytes);
        cancelled->cancel();
        m_clock->advance(1000);
        const auto outcome = finish(cancelled);
        QCOMPARE(outcome.error().code(), storage_error::canceled);
        QCOMPARE(cancelled->snapshot().state, StorageTaskSnapshot::State::Canceled);
        // A cancelled upload leaves no partial object, even though its first step had been
        // counted.
        QCOMPARE(finish(ref(QStringLiteral("activity/never.jpg")).getData()).error().code(),
            storage_error::objectNotFound);
    }

    void plannedFailuresHitTheNextOperationOfTheirKind()
    {
        // Has to come before the plans: seed() is an upload itself and would use up the failure
        // meant for b.jpg.
        seed(QStringLiteral("activity/a.jpg"), "a");
        m_provider->faults().failNext(StorageFaultInjector::Operation::Upload, storage_error::unavailable);
        m_provider->faults().failNext(StorageFaultInjector::Operation::Download, storage_error::unknown);
        m_provider->faults().failNext(StorageFaultInjector::Operation::List, storage_error::unavailable);
        bool completed = false;
        auto task = ref(QStringLiteral("activity/b.jpg")).putData("b");
        // Set to true just when the outcome is a failure, so the later check proves both that the
        // callback ran and that it saw the error.
        task->onComplete([&](const Outcome<StorageTaskSnapshot>& o) { completed = !o.ok(); });
        QCOMPARE(finish(task).error().code(), storage_error::unavailable);
        QVERIFY(completed);
        QCOMPARE(
            finish(ref(QStringLiteral("activity/a.jpg")).getData()).error().code(), storage_error::unknown);
        QCOMPARE(
            finish(ref(QStringLiteral("activity")).listAll()).error().code(), storage_error::unavailable);
        // Each plan is used once.
        QVERIFY(finish(ref(QStringLiteral("activity/b.jpg")).putData("b")).ok());
        QVERIFY(finish(ref(QStringLiteral("activity/a.jpg")).getData()).ok());
        // Two items are a.jpg and the second attempt at b.jpg.
        QCOMPARE(finish(ref(QStringLiteral("activity")).listAll()).value().items.size(), 2);
    }

    void referencesNameTheirPlace()
    {
        const StorageReference root = ref(QString());
        // child() tidies what it is given: the doubled slash and the trailing one disappear, so
        // the full path is avatar/kid/p.png.
        const StorageReference child
            = root.child(QStringLiteral("avatar//kid/")).child(QStringLiteral("p.png"));
        QCOMPARE(child.fullPath(), "avatar/kid/p.png");
        QCOMPARE(child.name(), "p.png");
        QCOMPARE(child.bucket(), mainBucket);
        QCOMPARE(child.parent()->fullPath(), "avatar/kid");
        // Three steps up from p.png go through avatar/kid and avatar to the root, whose path is
        // empty. The root itself has no parent, so code that walks upwards must test for one
        // before going on.
        QCOMPARE(child.parent()->parent()->parent()->fullPath(), "");
        QVERIFY(!root.parent());
        QCOMPARE(child.root(), root);
        QCOMPARE(ref(QStringLiteral("avatar/")), ref(QStringLiteral("avatar")));
        // Two references are equal when bucket and path agree; the same path in another bucket is
        // a different place.
        QVERIFY(!(ref(QStringLiteral("avatar"), logsBucket) == ref(QStringLiteral("avatar"))));
    }
};

QTEST_GUILESS_MAIN(TestFirebaseStorage)
#include "test_firebase_storage.moc"
