/*
 * Checks the icon's size and pulse by moving a fake clock by hand, so no test waits for real time.
 * Two states are kept apart: pulsing follows from the status alone, while ticking also needs the
 * icon to be visible. The icon is not handed the clock, which is why each test creates the clock
 * before any icon.
 */
#include "support/foundation/fake_clock.h"
#include "widgets/sessions/device_status_icon.h"

#include <QTest>

using namespace zentavo;

// The live-status icon: its drawing per status and its pulse, on the fake clock.
class TestDeviceStatusIcon : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void finishedNormallyDrawsNothingAndStaysStill()
    {
        FakeClock clock;
        DeviceStatusIcon icon(SessionStatusEnum::FINISHED_NORMAL);
        icon.show();
        QCOMPARE(icon.size(), QSize(0, 0));
        QVERIFY(!icon.isPulsing());
        DeviceStatusIcon illegal(SessionStatusEnum::FINISHED_ILLEGAL);
        illegal.show();
        QCOMPARE(illegal.size(), QSize(20, 20));
        QVERIFY(!illegal.isPulsing());
        QCOMPARE(illegal.scale(), 1.0);
    }

    // A second each way between 0.6 and 1.0, ticking only while shown.
    void liveStatesSwingWhileVisible()
    {
        FakeClock clock;
        DeviceStatusIcon icon(SessionStatusEnum::LIVE_OFFLINE);
        QVERIFY(icon.isPulsing());
        // Live but not yet shown: the pulse is due, yet no timer runs.
        QVERIFY(!icon.isTicking());
        icon.show();
        QVERIFY(icon.isTicking());
        QCOMPARE(icon.scale(), 0.6);
        // 31 frames of 16 ms, just under half of the one-second swing, so the scale is near 0.8,
        // the middle of 0.6 and 1.0.
        clock.advance(496);
        QVERIFY(qAbs(icon.scale() - 0.8) < 0.01);
        // Frames of 16 ms: the swing ends on the frame at 1008 ms.
        clock.advance(512);
        QCOMPARE(icon.scale(), 1.0);
        // The way back: about half a second after the top the scale is near the middle again.
        clock.advance(496);
        QVERIFY(qAbs(icon.scale() - 0.8) < 0.02);
        icon.hide();
        QVERIFY(!icon.isTicking());
        const double hidden = icon.scale();
        clock.advance(300);
        // Hiding freezes the scale where it was; it does not jump to either end.
        QCOMPARE(icon.scale(), hidden);
    }

    void aNewLiveStatusKeepsThePulse()
    {
        FakeClock clock;
        DeviceStatusIcon icon(SessionStatusEnum::LIVE);
        icon.show();
        clock.advance(400);
        const double before = icon.scale();
        icon.setStatus(SessionStatusEnum::LIVE_ILLEGAL);
        QCOMPARE(icon.scale(), before);
        QVERIFY(icon.isTicking());
        // 400 + 96 = 496 ms is still on the way up, so the scale must have grown. A pulse begun
        // anew at the change would have fallen back to 0.6 and failed the check before this.
        clock.advance(96);
        QVERIFY(icon.scale() > before);
        QCOMPARE(icon.status(), SessionStatusEnum::LIVE_ILLEGAL);
    }

    void leavingTheLiveStatesStopsAndResets()
    {
        FakeClock clock;
        DeviceStatusIcon icon(SessionStatusEnum::LIVE);
        icon.show();
        clock.advance(300);
        icon.setStatus(SessionStatusEnum::FINISHED_NORMAL);
        QVERIFY(!icon.isPulsing());
        QVERIFY(!icon.isTicking());
        QCOMPARE(icon.scale(), 1.0);
        QCOMPARE(icon.size(), QSize(0, 0));
        clock.advance(500);
        QCOMPARE(icon.scale(), 1.0);
        icon.setStatus(SessionStatusEnum::LIVE_OFFLINE);
        QVERIFY(icon.isTicking());
        // A pulse that starts again begins at the small end, not at the 1.0 the still icon had.
        QCOMPARE(icon.scale(), 0.6);
        // 62 frames make 992 ms, still short of a second; the 63rd, at 1008, ends the swing.
        clock.advance(1008);
        QCOMPARE(icon.scale(), 1.0);
    }
};

QTEST_MAIN(TestDeviceStatusIcon)
#include "test_device_status_icon.moc"
