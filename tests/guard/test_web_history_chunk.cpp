#include "cloud/storage_folder.h"
#include "foundation/gzip_codec.h"
#include "foundation/json_codec.h"
#include "guard/web_history_chunk.h"
#include "model/web_history_record.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace zentavo;

namespace {

const QString bucket = QStringLiteral("zentavo-local.appspot.com");
// 2024-03-07 23:59:00 and 2024-03-08 00:01:00, UTC.
constexpr qint64 lateOnTheSeventh = 1'709'855'940'000;
constexpr qint64 earlyOnTheEighth = 1'709'856'060'000;

WebVisit visitOf(const QString& account, const QString& domain, qint64 start, qint64 end)
{
    return WebVisit { start, end, domain, false, std::nullopt,
        { { QStringLiteral("accountId"), account }, { QStringLiteral("sessionId"), QStringLiteral("s1") } } };
}

} // namespace

// The visits as files of the program's storage: the program's own storage folder lists and
// reads them as web-history chunks.
class TestWebHistoryChunk : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theProgramsStorageReadsTheChunks()
    {
        const QList<WebVisit> visits { visitOf(QStringLiteral("family1"), QStringLiteral("a.test"),
                                           lateOnTheSeventh, lateOnTheSeventh + 30'000),
            visitOf(QStringLiteral("family1"), QStringLiteral("b.test"), lateOnTheSeventh + 1'000,
                earlyOnTheEighth + 5'000),
            visitOf(QStringLiteral("family1"), QStringLiteral("c.test"), earlyOnTheEighth, earlyOnTheEighth),
            visitOf(QStringLiteral("family2"), QStringLiteral("d.test"), earlyOnTheEighth, earlyOnTheEighth),
            // An account id that would name another folder is left out.
            visitOf(
                QStringLiteral("../family1"), QStringLiteral("e.test"), earlyOnTheEighth, earlyOnTheEighth),
            visitOf(QString(), QStringLiteral("f.test"), earlyOnTheEighth, earlyOnTheEighth) };
        const QList<WebHistoryChunk::File> files
            = WebHistoryChunk::files(visits, bucket, 4242, 7, earlyOnTheEighth + 60'000);
        QCOMPARE(files.size(), 3);

        QTemporaryDir storage;
        for (const WebHistoryChunk::File& file : files) {
            QVERIFY(QDir().mkpath(QFileInfo(storage.filePath(file.path)).absolutePath()));
            QFile out(storage.filePath(file.path));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(file.bytes);
        }
        const StorageFolder folder(storage.path());
        // One folder per day of the visits' start, as the reader lists them.
        const auto days = folder.list(bucket, QStringLiteral("web_history/v1/family1"), 100, std::nullopt);
        QVERIFY(days.ok());
        QCOMPARE(days.value().prefixes,
            (QStringList { QStringLiteral("web_history/v1/family1/2024-03-07"),
                QStringLiteral("web_history/v1/family1/2024-03-08") }));

        const auto seventh = folder.list(bucket, days.value().prefixes.first(), 100, std::nullopt);
        QVERIFY(seventh.ok());
        QCOMPARE(seventh.value().items.size(), 1);
        const QString path = seventh.value().items.first();
        // The name: 9999999999999 less the latest end, the uid, the earliest start, the sequence.
        const QString name = path.section(u'/', -1);
        QCOMPARE(name,
            QStringLiteral("%1_4242_%2_7.jsonl.gz")
                .arg(9'999'999'999'999 - (earlyOnTheEighth + 5'000))
                .arg(lateOnTheSeventh));
        QCOMPARE(folder.metadata(bucket, path).value().contentType, QStringLiteral("application/gzip"));

        const auto bytes = folder.read(bucket, path, 1'048'576);
        QVERIFY(bytes.ok());
        const auto lines = GzipCodec::inflate(bytes.value(), 1'048'576);
        QVERIFY(lines.ok());
        QStringList domains;
        for (const QByteArray& line : lines.value().split('\n')) {
            if (line.isEmpty())
                continue;
            const WebHistoryRecord record = WebHistoryRecord::fromJson(JsonCodec::parse(line).toMap());
            QCOMPARE(record.fields().sessionId, QStringLiteral("s1"));
            domains.append(record.fields().domain);
        }
        QCOMPARE(domains, (QStringList { QStringLiteral("a.test"), QStringLiteral("b.test") }));
        QVERIFY(folder.list(bucket, QStringLiteral("web_history/v1/family2/2024-03-08"), 100, std::nullopt)
                    .value()
                    .items.size()
            == 1);
    }

    void anAccountIdNamesAFolderOfItsOwn_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("valid");
        QTest::newRow("a document id") << "aB3dE5gH7jK9mN1pQ3sT" << true;
        QTest::newRow("a uuid") << "3f2b8c1e-9a7d-4e6f-b5c4-1d2e3f4a5b6c" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("a parent folder") << ".." << false;
        QTest::newRow("a path") << "a/b" << false;
        QTest::newRow("a blank") << "a b" << false;
    }

    void anAccountIdNamesAFolderOfItsOwn()
    {
        QFETCH(QString, id);
        QFETCH(bool, valid);
        QCOMPARE(WebHistoryChunk::validAccountId(id), valid);
    }
};

QTEST_GUILESS_MAIN(TestWebHistoryChunk)
#include "test_web_history_chunk.moc"
