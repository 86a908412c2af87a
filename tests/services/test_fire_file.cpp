#include "cloud/firebase_storage.h"
#include "cloud/firebase_storage_provider_impl.h"
#include "cloud/storage_buckets.h"
#include "cloud/storage_folder.h"
#include "cloud/storage_upload_task.h"
#include "services/fire_file.h"
#include "support/foundation/finish_task.h"

#include <QTemporaryDir>
#include <QTest>

using namespace zentavo;

class TestFireFile : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<FirebaseStorageProviderImpl> provider_;

    StorageReference ref(const QString& path) { return provider_->storage()->ref(path); }

    void seed(const QString& path)
    {
        const auto stored = finish(ref(path).putData(QByteArray("x"))->result());
        QVERIFY(stored.ok());
    }

    static QStringList describe(const QList<FireFile>& entries)
    {
        QStringList lines;
        for (const FireFile& entry : entries)
            lines.append(entry.name() + QLatin1Char('|') + entry.fullPath() + QLatin1Char('|')
                + (entry.isFolder() ? QStringLiteral("folder") : QStringLiteral("file"))
                + (entry.proteced() ? QStringLiteral("|protected") : QString()));
        return lines;
    }

private Q_SLOTS:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        FirebaseStorage::Context context;
        context.folder = std::make_shared<StorageFolder>(dir_->filePath(QStringLiteral("storage")));
        context.buckets = std::make_shared<StorageBuckets>(
            StorageBuckets { QStringLiteral("main"), QStringLiteral("logs"), QStringLiteral("share") });
        context.endpoint = QUrl(QStringLiteral("http://127.0.0.1:8780/storage"));
        context.principal = [] { return Principal::admin(); };
        provider_ = std::make_unique<FirebaseStorageProviderImpl>(context);
    }

    void cleanup()
    {
        provider_.reset();
        dir_.reset();
    }

    void entryAtTheRootHasNoParent()
    {
        const FireFile root = FireFile::from(ref(QString()), true);
        QVERIFY(!root.parent().has_value());
        QCOMPARE(root.fullPath(), QString());
        QVERIFY(!root.proteced());

        const FireFile top = FireFile::from(ref(QStringLiteral("avatar")), true);
        QVERIFY(top.parent().has_value());
        QCOMPARE(top.parent()->fullPath(), QString());
    }

    void nameDefaultsToTheLastSegment()
    {
        const FireFile file = FireFile::from(ref(QStringLiteral("avatar/kids/one.png")), false);
        QCOMPARE(file.name(), QStringLiteral("one.png"));
        QCOMPARE(file.fullPath(), QStringLiteral("avatar/kids/one.png"));
        QCOMPARE(file.parent()->fullPath(), QStringLiteral("avatar/kids"));
        QCOMPARE(FireFile::from(ref(QStringLiteral("avatar")), true, QStringLiteral("Pictures")).name(),
            QStringLiteral("Pictures"));
    }

    void folderListingPutsAProtectedParentEntryFirstBelowTheRoot()
    {
        seed(QStringLiteral("avatar/kids/one.png"));
        seed(QStringLiteral("avatar/two.png"));
        seed(QStringLiteral("top.txt"));

        const auto below = finish(FireFile::listFolder(ref(QStringLiteral("avatar"))));
        QVERIFY(below.ok());
        QCOMPARE(describe(below.value()),
            (QStringList { QStringLiteral("..||folder|protected"), QStringLiteral("kids|avatar/kids|folder"),
                QStringLiteral("two.png|avatar/two.png|file") }));

        const auto root = finish(FireFile::listFolder(ref(QString())));
        QVERIFY(root.ok());
        QCOMPARE(describe(root.value()),
            (QStringList { QStringLiteral("avatar|avatar|folder"), QStringLiteral("top.txt|top.txt|file") }));
    }

    void downloadAddressOfAMissingObjectFails()
    {
        seed(QStringLiteral("avatar/two.png"));
        const auto present
            = finish(FireFile::from(ref(QStringLiteral("avatar/two.png")), false).getDownloadUrl());
        QVERIFY(present.ok());
        QVERIFY(present.value().startsWith(QStringLiteral("http://127.0.0.1:8780/storage")));

        const auto missing
            = finish(FireFile::from(ref(QStringLiteral("avatar/gone.png")), false).getDownloadUrl());
        QVERIFY(!missing.ok());
    }
};

QTEST_GUILESS_MAIN(TestFireFile)
#include "test_fire_file.moc"
