#include "cloud/storage_error_codes.h"
#include "cloud/storage_fault_injector.h"
#include "cloud/storage_upload_task.h"
#include "services/firebase_file_service.h"
#include "support/cloud/local_storage_fixture.h"
#include "support/foundation/fake_file_chooser.h"
#include "support/foundation/finish_task.h"

#include <QTest>

using namespace zentavo;

namespace {

// A content-type table of the kit's kind, enough to tell the lookups apart.
std::optional<QString> typeOfName(const QString& name)
{
    if (name.endsWith(QStringLiteral(".png")))
        return QStringLiteral("image/png");
    if (name.endsWith(QStringLiteral(".jpg")))
        return QStringLiteral("image/jpeg");
    return std::nullopt;
}

QStringList namesOf(const QList<FireFile>& entries)
{
    QStringList names;
    for (const FireFile& entry : entries)
        names.append(entry.name() + (entry.isFolder() ? QStringLiteral("/") : QString()));
    return names;
}

} // namespace

// The staff's work on the bucket as a tree of folders and files.
class TestFirebaseFileService : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<LocalStorageFixture> storage_;
    std::unique_ptr<FakeFileChooser> chooser_;
    std::unique_ptr<FirebaseFileService> files_;

    void seed(const QString& path)
    {
        QVERIFY(finish(storage_->storage()->ref(path).putData(QByteArray("x"))->result()).ok());
    }
    FireFile folder(const QString& path) { return FireFile::from(storage_->storage()->ref(path), true); }
    QStringList everyObject(const QString& path = {})
    {
        QStringList objects;
        const Outcome<QList<FireFile>> listed = finish(files_->listAll(path));
        for (const FireFile& entry : listed.value()) {
            if (entry.isFolder())
                objects += everyObject(entry.fullPath());
            else
                objects.append(entry.fullPath());
        }
        return objects;
    }

private Q_SLOTS:
    void init()
    {
        storage_ = std::make_unique<LocalStorageFixture>();
        chooser_ = std::make_unique<FakeFileChooser>();
        files_ = std::make_unique<FirebaseFileService>(storage_->storage(), *chooser_, typeOfName);
    }
    void cleanup()
    {
        files_.reset();
        chooser_.reset();
        storage_.reset();
    }

    // Folders first, then files, each in the storage's order; the browser's way up is no child,
    // and the browser's own listing has it first.
    void listingsPutFoldersBeforeFiles()
    {
        seed(QStringLiteral("b.txt"));
        seed(QStringLiteral("a/one.png"));
        seed(QStringLiteral("c/d/two.png"));
        seed(QStringLiteral("c/three.png"));
        QCOMPARE(
            namesOf(finish(files_->listAll(std::nullopt)).value()), (QStringList { "a/", "c/", "b.txt" }));
        const QList<FireFile> inside = finish(files_->listAll(QStringLiteral("c"))).value();
        QCOMPARE(namesOf(inside), (QStringList { "d/", "three.png" }));
        for (const FireFile& entry : inside)
            QVERIFY(!entry.proteced());
        const QList<FireFile> browsed = finish(files_->listFolder(folder(QStringLiteral("c")))).value();
        QCOMPARE(namesOf(browsed), (QStringList { "../", "d/", "three.png" }));
        QVERIFY(browsed.first().proteced());
        QCOMPARE(browsed.first().fullPath(), QString());
        QCOMPARE(
            namesOf(finish(files_->listFolder(std::nullopt)).value()), (QStringList { "a/", "c/", "b.txt" }));
    }

    // A folder is its placeholder: "Hello" in "readme.txt"; a name with "/" nests.
    void aNewFolderHoldsItsPlaceholder()
    {
        QVERIFY(finish(files_->createFolder(std::nullopt, QStringLiteral("a/b"))).ok());
        const Outcome<QByteArray> text = finish(storage_->storage()->ref("a/b/readme.txt").getData());
        QCOMPARE(text.value(), QByteArray("Hello"));
        QCOMPARE(namesOf(finish(files_->listAll(std::nullopt)).value()), QStringList { "a/" });
        QCOMPARE(namesOf(finish(files_->listAll(QStringLiteral("a"))).value()), QStringList { "b/" });
        QVERIFY(finish(files_->createFolder(folder(QStringLiteral("a")), QStringLiteral("c"))).ok());
        QVERIFY(storage_->stored(QStringLiteral("a/c/readme.txt")));
        // A name that would leave the bucket is refused, and nothing is written.
        const Outcome<void> refused = finish(files_->createFolder(std::nullopt, QStringLiteral("../x")));
        QCOMPARE(refused.error().code(), storage_error::invalidArgument);
        QCOMPARE(everyObject(), (QStringList { "a/b/readme.txt", "a/c/readme.txt" }));
    }

    void uploadsKeepTheNameAndTakeTheTablesType_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::newRow("upper-case png") << QStringLiteral("Photo.PNG") << QStringLiteral("image/png");
        QTest::newRow("jpg") << QStringLiteral("photo.jpg") << QStringLiteral("image/jpeg");
    }
    void uploadsKeepTheNameAndTakeTheTablesType()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        chooser_->openAnswer = storage_->file(name, QByteArray(2000, 'p'));
        QStringList reports;
        const auto report = [&reports](const char* what) {
            return [&reports, what](const QString& text) { reports.append(QLatin1String(what) + text); };
        };
        QVERIFY(finish(files_->uploadToFolder(folder(QStringLiteral("pictures")), report("error "),
                           report("start "), report("done ")))
                    .ok());
        QCOMPARE(reports, (QStringList { "start " + name, "done " + name }));
        QCOMPARE(chooser_->opens.size(), 1);
        QCOMPARE(chooser_->opens.first().filter, QString());
        const std::optional<StorageObjectMetadata> stored
            = storage_->stored(QStringLiteral("pictures/") + name);
        QVERIFY(stored);
        QCOMPARE(stored->contentType, type);
        QCOMPARE(stored->size, qint64(2000));
        QCOMPARE(files_->getMetadata(name.toLower())->contentType, std::optional<QString>(type));
        QVERIFY(!files_->getMetadata(QStringLiteral("notes.xyz")));
    }

    void aCancelledOrFailedUploadReportsAnError()
    {
        QStringList errors;
        QStringList done;
        const auto onError = [&errors](const QString& text) { errors.append(text); };
        const auto onDone = [&done](const QString& text) { done.append(text); };
        QVERIFY(!finish(files_->uploadToFolder(std::nullopt, onError, {}, onDone)).ok());
        QCOMPARE(errors, QStringList { FirebaseFileService::notUploadedText });

        chooser_->openAnswer = storage_->file(QStringLiteral("a.png"), "x");
        storage_->faults->failNext(StorageFaultInjector::Operation::Upload, storage_error::unknown);
        QVERIFY(!finish(files_->uploadToFolder(std::nullopt, onError, {}, onDone)).ok());
        QCOMPARE(errors.size(), 2);
        QVERIFY(done.isEmpty());
        QVERIFY(!storage_->stored(QStringLiteral("a.png")));
    }

    // Every object below goes, one at a time; nothing is left of the folder.
    void aNestedFolderIsDeletedWhole()
    {
        seed(QStringLiteral("keep.png"));
        seed(QStringLiteral("top/one.png"));
        seed(QStringLiteral("top/mid/two.png"));
        seed(QStringLiteral("top/mid/low/three.png"));
        seed(QStringLiteral("topping/stays.png"));
        QVERIFY(finish(files_->deleteFolder(folder(QStringLiteral("top")))).ok());
        QCOMPARE(everyObject(), (QStringList { "topping/stays.png", "keep.png" }));
        QCOMPARE(
            namesOf(finish(files_->listAll(std::nullopt)).value()), (QStringList { "topping/", "keep.png" }));
    }

    void protectedEntriesAreNotDeleted()
    {
        seed(QStringLiteral("a/one.png"));
        const QList<FireFile> browsed = finish(files_->listFolder(folder(QStringLiteral("a")))).value();
        QVERIFY(browsed.first().proteced());
        QVERIFY(finish(files_->deleteFolder(browsed.first())).ok());
        QVERIFY(finish(
            files_->remove(FireFile::from(storage_->storage()->ref("a/one.png"), false, std::nullopt, true)))
                    .ok());
        QCOMPARE(everyObject(), QStringList { "a/one.png" });
    }

    void theContentTypeIsReadAndChanged()
    {
        seed(QStringLiteral("notes.bin"));
        const FireFile file = FireFile::from(storage_->storage()->ref("notes.bin"), false);
        QCOMPARE(finish(files_->readMetadata(file)).value().contentType,
            QStringLiteral("application/octet-stream"));
        QCOMPARE(finish(files_->setContentType(file, QStringLiteral("text/plain"))).value().contentType,
            QStringLiteral("text/plain"));
        QCOMPARE(storage_->stored(QStringLiteral("notes.bin"))->contentType, QStringLiteral("text/plain"));
    }

    // The public form names the bucket as its host and keeps the path as the address encodes it.
    void thePublicLinkNamesTheBucket()
    {
        seed(QStringLiteral("folder/Photo one.png"));
        const FireFile file = FireFile::from(storage_->storage()->ref("folder/Photo one.png"), false);
        const QString address = finish(file.getDownloadUrl()).value();
        QVERIFY(address.contains(QStringLiteral("token=")));
        QCOMPARE(files_->downloadHost(), QStringLiteral("127.0.0.1:8780/storage"));
        QCOMPARE(files_->googleUrlToZentavo(address), QStringLiteral("http://main/folder%2FPhoto%20one.png"));
        QCOMPARE(files_->googleUrlToZentavo(
                     QStringLiteral("http://127.0.0.1:8780/storage/v0/b/main/o/a.png?alt=media")),
            QStringLiteral("http://main/a.png"));
    }
};

QTEST_GUILESS_MAIN(TestFirebaseFileService)
#include "test_firebase_file_service.moc"
