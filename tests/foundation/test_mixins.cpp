/*
 * Checks how a value is chosen from a window's size, and how a chosen fraction is scaled by the
 * window's width. The screen class comes from the window's height divided by its width together
 * with its absolute size, and the table rows sit around the borders between classes. The later
 * slots cover choices that were not given.
 */
#include "foundation/mixins.h"

#include <QTest>

using namespace zentavo;

class TestMixins : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void adaptSizePicksByScreenClass_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<std::optional<double>>("expected");
        // The choices are default 1, landscape tablet 2, portrait tablet 3, mobile 4.
        QTest::newRow("500x900 mobile") << QSizeF(500, 900) << std::optional<double>(4);
        // The width of 900 alone would not make this mobile, since the 800 wide window below is a
        // tablet; the height of 540 does.
        QTest::newRow("900x540 mobile by height") << QSizeF(900, 540) << std::optional<double>(4);
        QTest::newRow("1600x1280 ratio 0.8") << QSizeF(1600, 1280) << std::optional<double>(2);
        QTest::newRow("1024x768 ratio 0.75") << QSizeF(1024, 768) << std::optional<double>(2);
        QTest::newRow("1024x1366 ratio 1.33") << QSizeF(1024, 1366) << std::optional<double>(3);
        QTest::newRow("800x1000 ratio 1.25") << QSizeF(800, 1000) << std::optional<double>(3);
        QTest::newRow("1920x1080 ratio 0.56") << QSizeF(1920, 1080) << std::optional<double>(1);
        // A square window falls between the landscape ratios 0.75 and 0.8 and the portrait ratios
        // 1.25 and 1.33, so it takes the default.
        QTest::newRow("1000x1000 ratio 1.00") << QSizeF(1000, 1000) << std::optional<double>(1);
    }
    void adaptSizePicksByScreenClass()
    {
        QFETCH(QSizeF, window);
        QFETCH(std::optional<double>, expected);
        QCOMPARE(Mixins::adaptSize<double>(window, 1.0, { .iPadLand = 2.0, .iPadPort = 3.0, .mobile = 4.0 }),
            expected);
    }

    void absentChoiceStaysAbsent()
    {
        QCOMPARE(Mixins::adaptSize<double>(QSizeF(500, 900), 1.0), std::nullopt);
        // A tablet window without a tablet choice gives nothing: neither the default 1 nor the
        // mobile 4 steps in.
        QCOMPARE(Mixins::adaptSize<double>(QSizeF(1600, 1280), 1.0, { .mobile = 4.0 }), std::nullopt);
        QCOMPARE(Mixins::adaptSize<double>(QSizeF(1920, 1080), 1.0, { .mobile = 4.0 }),
            std::optional<double>(1.0));
    }

    void adaptSizePctScalesByWidth()
    {
        QCOMPARE(Mixins::adaptSizePct(QSizeF(1920, 1080), 0.5, {}), std::optional<double>(960.0));
        // The mobile fraction replaces the default one before scaling: 500 * 0.9 = 450.
        QCOMPARE(
            Mixins::adaptSizePct(QSizeF(500, 900), 0.5, { .mobile = 0.9 }), std::optional<double>(450.0));
        QCOMPARE(Mixins::adaptSizePct(QSizeF(500, 900), 0.5, {}), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestMixins)
#include "test_mixins.moc"
