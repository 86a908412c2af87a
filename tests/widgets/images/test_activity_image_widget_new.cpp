/*
 * Drives ActivityImageWidgetNew through its placeholder, loading and picture states with neither a
 * network nor real waiting. A scripted source fails a set number of times for an address and then
 * answers with a red picture, while a fake clock steps over the pauses between tries. init()
 * empties that source and makes it the shared one before each test and data row, so the counts of
 * loads and evictions start at zero. The tests compare the state the widget reports and, where
 * drawing matters, points of the grabbed picture.
 */
#include "support/foundation/fake_clock.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/images/activity_image_widget_new.h"
#include "widgets/images/network_image_source.h"
#include "widgets/theme/kit_icons.h"

#include <QLabel>
#include <QtTest>

using namespace zentavo;

namespace {

// Answers each address with a red picture after as many failures as the test set for it.
class FakeImageSource : public NetworkImageSource {
public:
    using NetworkImageSource::load;
    // Uses up one failure per call: with failuresLeft at 2, the first two calls give an error and
    // the third a picture. The wanted size is ignored. Nothing is awaited, so the result is ready
    // when the call returns.
    QCoro::Task<Outcome<QImage>> load(QString url, QSize) override
    {
        loads << url;
        // value() reads 0 for an address without an entry and doesn't add one, so addresses load
        // at the first try unless a test says otherwise.
        if (failuresLeft.value(url) > 0) {
            --failuresLeft[url];
            co_return Error(QStringLiteral("http-404"), QStringLiteral("Not found"));
        }
        QImage red(40, 40, QImage::Format_ARGB32);
        red.fill(Qt::red);
        co_return red;
    }
    // Just noted down: the fake keeps no pictures, so a repeated load is counted whether or not an
    // eviction came before it.
    void evict(const QString& url) override { evictions << url; }

    QHash<QString, int> failuresLeft;
    QStringList loads;
    QStringList evictions;
};

const QString url = QStringLiteral("https://pictures.example/a.png");

} // namespace

class TestActivityImageWidgetNew : public QObject {
    Q_OBJECT

    FakeImageSource source_;

private Q_SLOTS:
    void init()
    {
        // Assigning resets the lists and counters in place, so the address handed to setShared()
        // stays that of the member.
        source_ = FakeImageSource();
        NetworkImageSource::setShared(&source_);
    }
    void cleanup() { NetworkImageSource::setShared(nullptr); }

    void withoutAPictureThePlaceholderOnTheBlueTint_data()
    {
        QTest::addColumn<std::optional<QString>>("image");
        QTest::addColumn<bool>("ownPlaceholder");
        QTest::newRow("none, drawn icon") << std::optional<QString>() << false;
        QTest::newRow("empty, own placeholder") << std::optional<QString>(QString()) << true;
    }
    void withoutAPictureThePlaceholderOnTheBlueTint()
    {
        QFETCH(std::optional<QString>, image);
        QFETCH(bool, ownPlaceholder);
        auto* own = ownPlaceholder ? new QLabel(QStringLiteral("no picture")) : nullptr;
        ActivityImageWidgetNew widget({ .image = image, .placeholder = own });
        widget.resize(120, 120);
        widget.show();
        QCOMPARE(widget.shown(), ActivityImageWidgetNew::Shown::placeholder);
        // rgb() sets the alpha to opaque on both sides, so the tint's colour is compared here and
        // its opacity in the next line.
        QCOMPARE(widget.fillColour().rgb(), QColor::fromRgba(ActivityImageWidgetNew::blue).rgb());
        QCOMPARE(widget.fillColour().alphaF(), 0.2f);
        if (own)
            QVERIFY(own->isVisible());
        // Neither an absent nor an empty address may reach the source.
        QVERIFY(source_.loads.isEmpty());
    }

    // Without its picture a box shows the mark of what it stands for, in the brand's blue and
    // large enough to read, not a small white sign that left it looking like an empty grey box.
    void theMissingPictureShowsTheMarkOfItsItem()
    {
        QList<QImage> drawn;
        for (const PlaceholderArt::Kind art :
            { PlaceholderArt::Kind::picture, PlaceholderArt::Kind::activity, PlaceholderArt::Kind::goal }) {
            ActivityImageWidgetNew widget({ .art = art });
            widget.resize(120, 120);
            const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
            // Counts exact matches, so softened edge points don't add up. At a pixel ratio of 1
            // the box has 14,400 points, of which more than 150 must be pure blue.
            int blue = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    blue
                        += image.pixel(x, y) == QColor::fromRgba(ActivityImageWidgetNew::blue).rgba() ? 1 : 0;
            QVERIFY2(
                blue > 150, qPrintable(QStringLiteral("kind %1: %2 blue points").arg(int(art)).arg(blue)));
            drawn.append(image);
        }
        // Compared pair by pair, so two kinds can't share one drawing.
        QVERIFY(drawn.at(0) != drawn.at(1) && drawn.at(1) != drawn.at(2) && drawn.at(0) != drawn.at(2));
    }

    // The first try comes with the widget, followed by ten more, each retryMs after the last:
    // eleven loads in all, after which the widget gives up.
    void aPictureThatFailsElevenTimesEndsOnThePlaceholder()
    {
        FakeClock clock;
        source_.failuresLeft[url] = 11;
        ActivityImageWidgetNew widget({ .image = url });
        widget.resize(120, 120);
        QCoreApplication::processEvents();
        QCOMPARE(widget.shown(), ActivityImageWidgetNew::Shown::loading);
        // One millisecond short of the tenth pause: the tries at 0 to 9 times retryMs have run,
        // which makes 10 loads, and the last is still to come.
        clock.advance(ActivityImageWidgetNew::retryMs * 10 - 1);
        QCoreApplication::processEvents();
        QCOMPARE(widget.shown(), ActivityImageWidgetNew::Shown::loading);
        QCOMPARE(source_.loads.size(), 10);
        clock.advance(1);
        QTRY_COMPARE(widget.shown(), ActivityImageWidgetNew::Shown::placeholder);
        QCOMPARE(source_.loads.size(), 11);
        // One eviction per repeated try, so one fewer than the loads: the final failure is
        // followed by none.
        QCOMPARE(source_.evictions.size(), 10);
        // A further minute must bring no twelfth load, which shows that no retry timer is left
        // running.
        clock.advance(60'000);
        QCOMPARE(source_.loads.size(), 11);
    }

    void aPictureThatLoadsAtTheThirdTryIsShown()
    {
        FakeClock clock;
        // Tries at 0 and at retryMs fail, the one at twice retryMs succeeds, hence three loads.
        source_.failuresLeft[url] = 2;
        ActivityImageWidgetNew widget({ .image = url });
        widget.resize(120, 120);
        clock.advance(ActivityImageWidgetNew::retryMs);
        QCoreApplication::processEvents();
        QCOMPARE(widget.shown(), ActivityImageWidgetNew::Shown::loading);
        clock.advance(ActivityImageWidgetNew::retryMs);
        QTRY_COMPARE(widget.shown(), ActivityImageWidgetNew::Shown::picture);
        QCOMPARE(source_.loads.size(), 3);
        QVERIFY(!widget.retryPending());
        const QImage shot = widget.grab().toImage();
        QCOMPARE(shot.pixelColor(60, 60), QColor(Qt::red));
    }

    void greyWithABorder_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QColor>("border");
        QTest::newRow("not selected: white") << false << QColor(Qt::white);
        QTest::newRow("selected: blue") << true << QColor::fromRgba(ActivityImageWidgetNew::blue);
    }
    void greyWithABorder()
    {
        QFETCH(bool, selected);
        QFETCH(QColor, border);
        ActivityImageWidgetNew widget(
            { .image = url, .isSelected = selected, .noBorder = false, .isGrey = true });
        widget.resize(120, 120);
        widget.show();
        QTRY_COMPARE(widget.shown(), ActivityImageWidgetNew::Shown::picture);
        QCOMPARE(widget.fillColour(), QColor::fromRgba(ActivityImageWidgetNew::greyFill));
        QCOMPARE(widget.borderColour(), std::optional<QColor>(border));
        QCOMPARE(widget.frameRadius(), 18.0);
        QCOMPARE(widget.pictureRadius(), 16.0);
        const QImage shot = widget.grab().toImage();
        shot.save(QStringLiteral("/tmp/activity_image_grey.png"));
        // The source's picture is pure red, so equal red, green and blue in the middle prove that
        // the greying reached the picture itself.
        const QColor middle = shot.pixelColor(60, 60);
        QCOMPARE(middle.red(), middle.green());
        QCOMPARE(middle.green(), middle.blue());
        // The middle of the top edge lies on the border and clear of the rounded corners.
        QCOMPARE(shot.pixelColor(60, 0), border);
    }

    void tapsReachThePictureAndItsAction()
    {
        int taps = 0;
        int actions = 0;
        ActivityImageWidgetNew widget({ .onTap = [&taps] { ++taps; },
            .action
            = std::make_pair(KitIcons::icon(KitIcons::Kind::Delete, Qt::red), [&actions] { ++actions; }) });
        widget.resize(120, 120);
        widget.show();
        QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(40, 40));
        QCOMPARE(taps, 1);
        QTest::mouseClick(widget.actionButton(), Qt::LeftButton);
        QCOMPARE(actions, 1);
        // Still 1: a press on the action button must not count as a tap on the picture beneath it
        // as well.
        QCOMPARE(taps, 1);
    }
};

QTEST_MAIN(TestActivityImageWidgetNew)
#include "test_activity_image_widget_new.moc"
