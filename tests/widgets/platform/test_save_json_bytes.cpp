/*
 * Checks how saveJsonBytes passes its bytes, title and cleaned file name to a file chooser, and
 * how the chooser's answer comes back to the caller. A fake chooser records each save and can be
 * set to cancel or to fail. The results are compared with no event loop turn between, so the whole
 * chain has to finish inside the call.
 */
#include "foundation/error.h"
#include "foundation/exception.h"
#include "support/foundation/fake_file_chooser.h"
#include "widgets/platform/save_json_bytes.h"

#include <QTest>

using namespace zentavo;

class TestSaveJsonBytes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void suggestsASafeNameInTheSaveDialog_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("suggested");
        QTest::newRow("plain") << "Games.json"
                               << "Games.json";
        QTest::newRow("colon and question mark") << "a:b?"
                                                 << "a-b-";
        // Nine refused characters give nine dashes: each is replaced on its own, runs are not
        // merged, and the extension stays.
        QTest::newRow("every refused character") << "<>:\"/\\|?*.json"
                                                 << "---------.json";
        QTest::newRow("other punctuation stays") << "Mode (1) & co.json"
                                                 << "Mode (1) & co.json";
    }
    void suggestsASafeNameInTheSaveDialog()
    {
        QFETCH(QString, name);
        QFETCH(QString, suggested);
        FakeFileChooser chooser;
        std::optional<bool> saved;
        auto task = saveJsonBytes(chooser, "{\"a\":1}", name).then([&](bool v) { saved = v; });
        QCOMPARE(saved, std::optional<bool>(true));
        QCOMPARE(chooser.saves.size(), 1);
        QCOMPARE(chooser.saves[0].title, QStringLiteral("Save JSON file"));
        QCOMPARE(chooser.saves[0].suggestedName, suggested);
        // No filter is passed on, although the title speaks of JSON.
        QCOMPARE(chooser.saves[0].filter, QString());
        QCOMPARE(chooser.saves[0].bytes, QByteArray("{\"a\":1}"));
    }

    void cancelledDialogGivesFalse()
    {
        FakeFileChooser chooser;
        chooser.saveCancelled = true;
        std::optional<bool> saved;
        auto task = saveJsonBytes(chooser, "{}", QStringLiteral("x.json")).then([&](bool v) { saved = v; });
        // Comparing with a filled optional also proves that the callback ran; an empty one would
        // fail here.
        QCOMPARE(saved, std::optional<bool>(false));
    }

    void failedWriteReachesTheCaller()
    {
        FakeFileChooser chooser;
        // Set before the call, because the fake answers while saveJsonBytes is still running.
        chooser.saveFailure
            = Error(QStringLiteral("file_write_failed"), QStringLiteral("The file could not be written"));
        QString failure;
        bool completed = false;
        // The second callback takes the exception that the failed save turns into, so exactly one
        // of the two lambdas should run.
        auto task = saveJsonBytes(chooser, "{}", QStringLiteral("x.json"))
                        .then([&](bool) { completed = true; },
                            [&](const std::exception& e) { failure = QString::fromUtf8(e.what()); });
        QVERIFY(!completed);
        // The exception's text is the error's code and message joined by a colon and a space.
        QCOMPARE(failure, QStringLiteral("file_write_failed: The file could not be written"));
    }
};

QTEST_GUILESS_MAIN(TestSaveJsonBytes)
#include "test_save_json_bytes.moc"
