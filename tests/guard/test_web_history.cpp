#include "guard/web_history.h"
#include "support/foundation/fake_clock.h"

#include <QSignalSpy>
#include <QTest>

using namespace zentavo;

namespace {

const uint child = 4242;
const QString bucket = QStringLiteral("zentavo-local.appspot.com");

struct RecordingWriter : AccountFileWriter {
    struct Write {
        uint uid;
        QString path;
        QByteArray bytes;
    };
    QList<Write> writes;
    QString failure;
    int finished = 0;
    void write(uint uid, const QString& path, const QByteArray& bytes, Done done) override
    {
        writes.append({ uid, path, bytes });
        done(failure);
    }
    void finish() override { ++finished; }
};

CompiledWebRules withAccount(const QString& session = QStringLiteral("s1"))
{
    CompiledWebRules rules;
    rules.mode = CompiledWebRules::Mode::blockSome;
    rules.domains = { QStringLiteral("blocked.test") };
    rules.ids = { { QStringLiteral("accountId"), QStringLiteral("family1") },
        { QStringLiteral("sessionId"), session } };
    return rules;
}

WebHistory::Settings settingsWithHome(std::optional<QString> home = QStringLiteral("/home/mia"))
{
    return { .bucket = bucket,
        .dataFolder = QStringLiteral("%h/.local/share/com.zentavo/zentavo"),
        .homeOf = [home](uint) { return home; } };
}

} // namespace

// When the guard writes an account's visits, and where.
class TestWebHistory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void visitsAreWrittenAFewMinutesAfterTheyEnd()
    {
        FakeClock clock(1'709'856'060'000);
        RecordingWriter writer;
        WebHistory history(settingsWithHome(), writer);
        // Nobody enrolled looks anything up: nothing waits.
        history.lookedUp(child, QStringLiteral("a.test"));
        QCOMPARE(clock.pendingTimers(), 0);

        history.setRules(child, withAccount());
        history.lookedUp(child, QStringLiteral("a.test"));
        clock.advance(30'000);
        history.lookedUp(child, QStringLiteral("a.test"));
        history.lookedUp(child, QStringLiteral("www.blocked.test"));
        clock.advance(WebHistory::writeDelayMs + 60'000);
        QCOMPARE(writer.writes.size(), 1);
        QCOMPARE(writer.writes.first().uid, child);
        QVERIFY2(writer.writes.first().path.startsWith(QStringLiteral(
                     "/home/mia/.local/share/com.zentavo/zentavo/backend/storage/zentavo-local.appspot.com/"
                     "web_history.d/v1.d/family1.d/2024-03-08.d/")),
            qPrintable(writer.writes.first().path));
        QVERIFY(writer.writes.first().path.endsWith(QStringLiteral(".jsonl.gz.o")));
        // Written, and nothing more to wait for while nothing is looked up.
        QCOMPARE(clock.pendingTimers(), 0);
    }

    void anAccountWhoseProgramRunsAsTheSystemAccountIsWrittenWithItsRights()
    {
        FakeClock clock;
        RecordingWriter writer;
        const uint programAccount = 990;
        WebHistory history(WebHistory::Settings { .bucket = bucket,
                               .dataFolder = QStringLiteral("/var/lib/zentavo/accounts/%u/data"),
                               .writerOf = [](uint) { return programAccount; } },
            writer);
        history.setRules(child, withAccount());
        history.lookedUp(child, QStringLiteral("a.test"));
        history.writeAll();
        QCOMPARE(writer.writes.size(), 1);
        // Never with root's rights, nor the child's (the folder is not the child's).
        QCOMPARE(writer.writes.first().uid, programAccount);
        QVERIFY2(writer.writes.first().path.startsWith(QStringLiteral(
                     "/var/lib/zentavo/accounts/4242/data/backend/storage/zentavo-local.appspot.com/")),
            qPrintable(writer.writes.first().path));
    }

    void theGuardsStopWritesTheOpenVisits()
    {
        FakeClock clock;
        RecordingWriter writer;
        WebHistory history(settingsWithHome(), writer);
        history.setRules(child, withAccount());
        history.lookedUp(child, QStringLiteral("a.test"));
        // A new session ends the open visit; it is written with the next ones.
        history.setRules(child, withAccount(QStringLiteral("s2")));
        history.lookedUp(child, QStringLiteral("b.test"));
        QVERIFY(writer.writes.isEmpty());
        history.writeAll();
        QCOMPARE(writer.writes.size(), 1);
        QCOMPARE(writer.finished, 1);
        QCOMPARE(writer.writes.first().bytes.count("\n"), 1);
        QCOMPARE(clock.pendingTimers(), 0);
    }

    void manyVisitsAreWrittenAtOnceInChunks()
    {
        FakeClock clock;
        RecordingWriter writer;
        WebHistory history(settingsWithHome(), writer);
        history.setRules(child, withAccount());
        for (qsizetype i = 0; i < WebHistory::maxLinesPerChunk + 1; ++i)
            history.lookedUp(child, QStringLiteral("n%1.test").arg(i));
        clock.advance(VisitRecorder::visitGapMs);
        QCOMPARE(writer.writes.size(), 2);
    }

    void withoutAHomeOrABucketNothingIsWritten()
    {
        FakeClock clock;
        RecordingWriter writer;
        WebHistory homeless(settingsWithHome(std::nullopt), writer);
        QSignalSpy failures(&homeless, &WebHistory::written);
        homeless.setRules(child, withAccount());
        homeless.lookedUp(child, QStringLiteral("a.test"));
        homeless.writeAll();
        QCOMPARE(failures.size(), 1);
        QVERIFY(!failures.first().at(2).toString().isEmpty());

        WebHistory::Settings noBucket = settingsWithHome();
        noBucket.bucket = QStringLiteral("../elsewhere");
        WebHistory unplaced(noBucket, writer);
        unplaced.setRules(child, withAccount());
        unplaced.lookedUp(child, QStringLiteral("a.test"));
        unplaced.writeAll();
        QVERIFY(writer.writes.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestWebHistory)
#include "test_web_history.moc"
