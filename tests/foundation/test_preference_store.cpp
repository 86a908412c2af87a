/*
 * Drives PreferenceStore against real files in temporary directories. set() and remove() change
 * the store's memory, and waiting on flushed() lets the pending changes reach the disk, so new
 * file contents are checked after that wait. flushed() yields true when nothing is left unsaved
 * and false when the write failed, in which case the change stays pending. Destroying a store also
 * writes what is pending, and constructing one over a file that holds no JSON object throws
 * FormatError.
 */
#include "foundation/format_error.h"
#include "foundation/json_codec.h"
#include "foundation/preference_store.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

#include <memory>

using namespace zentavo;

namespace {

// A file that can't be opened reads as empty, just like a file of no bytes, so tests that care
// about the difference ask QFile::exists.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The file is closed when the local QFile goes away, so the bytes are in place for whoever opens
// the path next. A failed QVERIFY marks the test as failed but returns only from this helper.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

DocumentMap fileMap(const QString& path)
{
    return JsonCodec::parse(readFile(path)).toMap();
}

} // namespace

class TestPreferenceStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writesOfOneTurnGoOutTogether()
    {
        QTemporaryDir dir;
        PreferenceStore store(dir.path());
        store.set(QStringLiteral("a"), 1);
        store.set(QStringLiteral("b"), QStringLiteral("x"));
        QVERIFY(!QFile::exists(store.filePath())); // nothing written within the turn
        QVERIFY(QCoro::waitFor(store.flushed()));
        QVERIFY(fileMap(store.filePath()).identical(DocumentMap { { "a", 1 }, { "b", "x" } }));

        store.remove(QStringLiteral("a"));
        // The removal is still only in memory here. The file holds the old value until the next
        // wait lets the store write again.
        QVERIFY(fileMap(store.filePath()).contains(QStringLiteral("a")));
        QVERIFY(QCoro::waitFor(store.flushed()));
        QVERIFY(!fileMap(store.filePath()).contains(QStringLiteral("a")));
    }

    void fileIsOwnerOnly()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(PreferenceStore::fileName());
        writeFile(path, "{}");
        // The file starts out readable by group and others, so the check below shows that a write
        // narrows the permissions of an existing file, not just those of a new one.
        QFile::setPermissions(path,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                | QFileDevice::ReadOther);
        PreferenceStore store(dir.path());
        store.set(QStringLiteral("a"), true);
        QVERIFY(QCoro::waitFor(store.flushed()));
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
            | QFileDevice::ExeOther;
        // The mask keeps only the group and other bits, and any one of them left set makes the
        // result differ from the empty set.
        QCOMPARE(QFile::permissions(path) & others, QFileDevice::Permissions());
        // Tested apart from the mask because Qt can also report User flags for the current user,
        // which would upset a comparison of the whole set.
        QVERIFY(QFile::permissions(path).testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }

    void dataDirectoryIsCreatedOnFirstWrite()
    {
        QTemporaryDir dir;
        // Neither level of this path exists yet, so the first write has to make both directories
        // before the file.
        PreferenceStore store(dir.filePath(QStringLiteral("com.zentavo/zentavo")));
        store.set(QStringLiteral("a"), 1);
        QVERIFY(QCoro::waitFor(store.flushed()));
        QVERIFY(QFile::exists(store.filePath()));
    }

    void failedWriteLeavesTheOldFile()
    {
        QTemporaryDir dir;
        PreferenceStore store(dir.path());
        store.set(QStringLiteral("a"), 1);
        QVERIFY(QCoro::waitFor(store.flushed()));
        const QByteArray before = readFile(store.filePath());

        // The spy must be connected before the failing write, since it records only signals sent
        // after its creation.
        QSignalSpy failures(&store, &PreferenceStore::writeFailed);
        store.setFailWritesForTesting(true);
        store.set(QStringLiteral("a"), 2);
        QVERIFY(!QCoro::waitFor(store.flushed()));
        QCOMPARE(failures.size(), 1);
        QCOMPARE(readFile(store.filePath()), before);
        QCOMPARE(*store.find(QStringLiteral("a")), DocumentValue(2)); // memory keeps the change

        // The change is still pending and goes out on the next try.
        store.setFailWritesForTesting(false);
        // No set() comes before this wait, so the value 2 can reach the file only if the store
        // still counts it as unsaved after the failure.
        QVERIFY(QCoro::waitFor(store.flushed()));
        QCOMPARE(fileMap(store.filePath()).value(QStringLiteral("a")), DocumentValue(2));
    }

    void destructionWritesWhatIsPending()
    {
        QTemporaryDir dir;
        {
            // Nothing waits on flushed() in this block, which leaves the write to the destructor.
            // The second store is built only after the block has ended.
            PreferenceStore store(dir.path());
            store.set(QStringLiteral("kept"), QStringLiteral("yes"));
        }
        PreferenceStore reopened(dir.path());
        QCOMPARE(*reopened.find(QStringLiteral("kept")), DocumentValue("yes"));
    }

    void unchangedValueWritesNothing()
    {
        QTemporaryDir dir;
        PreferenceStore store(dir.path());
        store.set(QStringLiteral("a"), 1);
        QVERIFY(QCoro::waitFor(store.flushed()));
        // With the file deleted, any write shows itself by bringing it back. Setting the same 1
        // again must leave it missing, while 1.0 must recreate it.
        QFile::remove(store.filePath());
        store.set(QStringLiteral("a"), 1);
        QVERIFY(QCoro::waitFor(store.flushed()));
        QVERIFY(!QFile::exists(store.filePath()));
        store.set(QStringLiteral("a"), 1.0); // another kind is another value
        QVERIFY(QCoro::waitFor(store.flushed()));
        QVERIFY(QFile::exists(store.filePath()));
    }

    void unreadableFileIsAFormatError_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("truncated") << QByteArray("{\"a\": ");
        QTest::newRow("not json") << QByteArray("garbage");
        // This row and the next are valid JSON, but their top level is an array or a string where
        // the store needs an object.
        QTest::newRow("array") << QByteArray("[1, 2]");
        QTest::newRow("text") << QByteArray("\"x\"");
    }
    void unreadableFileIsAFormatError()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        writeFile(dir.filePath(PreferenceStore::fileName()), content);
        // The store is built inside the macro because the constructor itself is what throws.
        QVERIFY_THROWS_EXCEPTION(FormatError, PreferenceStore store(dir.path()));
    }
};

QTEST_GUILESS_MAIN(TestPreferenceStore)
#include "test_preference_store.moc"
