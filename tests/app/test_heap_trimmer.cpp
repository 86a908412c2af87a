#include "app/heap_trimmer.h"

#include "support/foundation/fake_clock.h"

#include <QPixmap>
#include <QPixmapCache>
#include <QTest>

using namespace zentavo;

// The heap's free pages go back to the system once the routes have settled: one trim after a
// run of changes, none while they go on, and none without a change.
class TestHeapTrimmer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void trimsOnceAfterTheLastChangeOfARun()
    {
        FakeClock clock;
        int trims = 0;
        HeapTrimmer trimmer(nullptr, [&trims] { ++trims; });
        clock.advance(HeapTrimmer::settleMs * 2);
        QCOMPARE(trims, 0);
        for (int change = 0; change < 4; ++change) {
            trimmer.routeChanged();
            clock.advance(HeapTrimmer::settleMs - 1);
        }
        QCOMPARE(trims, 0);
        clock.advance(1);
        QCOMPARE(trims, 1);
        clock.advance(HeapTrimmer::settleMs * 10);
        QCOMPARE(trims, 1);
        QCOMPARE(clock.pendingTimers(), 0);
        trimmer.routeChanged();
        clock.advance(HeapTrimmer::settleMs);
        QCOMPARE(trims, 2);
    }

    // The pictures Qt keeps for what was drawn, the closed screens' among them, go with the
    // trim; a screen still shown makes its own again when it next paints.
    void theTrimLetsGoOfThePictureCache()
    {
        FakeClock clock;
        HeapTrimmer trimmer;
        QPixmap picture(64, 64);
        picture.fill(Qt::red);
        const QPixmapCache::Key key = QPixmapCache::insert(picture);
        QPixmap found;
        QVERIFY(QPixmapCache::find(key, &found));
        trimmer.routeChanged();
        clock.advance(HeapTrimmer::settleMs);
        QVERIFY(!QPixmapCache::find(key, &found));
    }

    void aTrimmerGoneBeforeTheRoutesSettleTrimsNothing()
    {
        FakeClock clock;
        int trims = 0;
        {
            HeapTrimmer trimmer(nullptr, [&trims] { ++trims; });
            trimmer.routeChanged();
        }
        clock.advance(HeapTrimmer::settleMs * 2);
        QCOMPARE(trims, 0);
    }
};

QTEST_MAIN(TestHeapTrimmer)
#include "test_heap_trimmer.moc"
