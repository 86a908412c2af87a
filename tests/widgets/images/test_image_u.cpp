/*
 * Checks the pictures ImageU makes from shipped assets: their tint, their size under the different
 * options, when two requests share one picture, and what a missing asset gives. Sharing is judged
 * by QPixmap::cacheKey(), which is equal for copies of one pixmap and differs for pixmaps made
 * separately, even if they look alike. The cache outlives a single request, so tests about sharing
 * choose their colour and height with care. The last test drives the spinner with a fake clock and
 * needs no picture.
 */
#include "support/foundation/fake_clock.h"
#include "widgets/images/image_u.h"
#include "widgets/waiting/spinner_widget.h"

#include <QtTest>

#include <memory>

using namespace zentavo;

namespace {

const QString gem = QStringLiteral("assets/svgs/child_style/gem.svg");

} // namespace

class TestImageU : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aTintedVectorPictureIsOneColour()
    {
        const QImage image = ImageU::pixmap(gem, { .color = QColor(Qt::red), .height = 40 })
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.height(), 40);
        int painted = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Faint pixels at the smoothed edges are left out, because colour is kept only
                // coarsely at low opacity and may not come back exactly.
                if (pixel.alpha() < 128)
                    continue;
                ++painted;
                QCOMPARE(pixel.rgb(), QColor(Qt::red).rgb());
            }
        }
        // Without this an empty or fully transparent picture would pass, as the loop would have
        // compared nothing.
        QVERIFY(painted > 100);
    }

    void sizesFollowTheOptions_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("fill");
        QTest::addColumn<QSize>("size");
        // The expected size comes from the asset's own proportions, so a redrawn asset needs no
        // new numbers. The width of 1000 is only a generous bound: height decides unless the
        // picture is more than 25 times as wide as it is high.
        QTest::newRow("height only keeps the proportions")
            << gem << 0 << 40 << false << ImageU::pixmap(gem).size().scaled(1000, 40, Qt::KeepAspectRatio);
        QTest::newRow("a box with fill is the box") << gem << 30 << 90 << true << QSize(30, 90);
        QTest::newRow("a box contains the picture")
            << gem << 30 << 90 << false << ImageU::pixmap(gem).size().scaled(30, 90, Qt::KeepAspectRatio);
        QTest::newRow("a missing asset is empty")
            << "assets/svgs/none.svg" << 30 << 30 << false << QSize(0, 0);
        QTest::newRow("a raster asset by its resource path")
            << ":/assets/images/avatars/_CAU_001.png" << 20 << 20 << true << QSize(20, 20);
    }
    void sizesFollowTheOptions()
    {
        QFETCH(QString, path);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, fill);
        QFETCH(QSize, size);
        ImageU::Options options;
        // Width 0 in a row means that the option stays unset, which is not the same as asking for
        // a width of zero.
        if (width)
            options.width = width;
        options.height = height;
        if (fill)
            options.fit = ImageU::Fit::fill;
        const QPixmap pixmap = ImageU::pixmap(path, options);
        QCOMPARE(pixmap.isNull() ? QSize(0, 0) : pixmap.size(), size);
    }

    // Painted backgrounds ask on every paint: the same ask is answered from the one picture
    // made, and any other option (colour, size, fit) still gets a picture of its own.
    void aPictureAskedAgainIsMadeOnce()
    {
        const ImageU::Options red { .color = QColor(Qt::red), .height = 40 };
        const QPixmap first = ImageU::pixmap(gem, red);
        // Equal keys prove that the same picture came back; comparing pixels would also accept a
        // second one drawn alike.
        QCOMPARE(ImageU::pixmap(gem, red).cacheKey(), first.cacheKey());

        const QPixmap blue = ImageU::pixmap(gem, { .color = QColor(Qt::blue), .height = 40 });
        QVERIFY(blue.cacheKey() != first.cacheKey());
        const QImage image = blue.toImage().convertToFormat(QImage::Format_ARGB32);
        bool painted = false;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y).alpha() < 128)
                    continue;
                painted = true;
                QCOMPARE(image.pixelColor(x, y).rgb(), QColor(Qt::blue).rgb());
            }
        }
        QVERIFY(painted);

        QCOMPARE(ImageU::pixmap(gem, { .color = QColor(Qt::red), .height = 20 }).height(), 20);
        QCOMPARE(ImageU::pixmap(gem, { .fit = ImageU::Fit::fill, .height = 40, .width = 90 }).size(),
            QSize(90, 40));
        // No colour is a choice of its own: the untinted picture must not be answered with the red
        // one of the same height.
        QVERIFY(ImageU::pixmap(gem, { .height = 40 }).cacheKey() != first.cacheKey());
    }

    // A label's picture is shared through the cache when it is small (rows showing one icon);
    // a large one is not kept there once its label is gone.
    void aLargeLabelPictureIsNotKeptAfterItsLabel_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("shared");
        QTest::newRow("an icon") << 24 << true;
        QTest::newRow("a large picture") << 400 << false;
    }
    void aLargeLabelPictureIsNotKeptAfterItsLabel()
    {
        QFETCH(int, height);
        QFETCH(bool, shared);
        const ImageU::Options options { .color = QColor(Qt::darkGreen), .height = height };
        auto label = std::unique_ptr<QLabel>(ImageU::asset(gem, options));
        // Only the number is kept. Holding a copy of the pixmap would keep the picture alive after
        // its label and spoil the check below.
        const qint64 shown = label->pixmap().cacheKey();
        QCOMPARE(label->pixmap().height(), height);
        label.reset();
        // The label is gone, so an equal key can only come from the cache. The icon of height 24
        // must be found there, the picture of height 400 must be made anew.
        QCOMPARE(ImageU::pixmap(gem, options).cacheKey() == shown, shared);
        // A picture already in the cache is taken by a label, whatever its size.
        const QPixmap cached = ImageU::pixmap(gem, options);
        label.reset(ImageU::asset(gem, options));
        QCOMPARE(label->pixmap().cacheKey(), cached.cacheKey());
    }

    // A picture the program does not ship is an empty picture, found out without a reader:
    // reading a file that is not there makes Qt load every image format it has, and the vector
    // reader complains in the log.
    void aMissingPictureIsEmptyAndReadsNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("bitmap") << QStringLiteral("assets/images/not_shipped.png");
        QTest::newRow("vector") << QStringLiteral("assets/svgs/not_shipped.svg");
        QTest::newRow("no suffix") << QStringLiteral("assets/images/not_shipped");
    }
    void aMissingPictureIsEmptyAndReadsNothing()
    {
        QFETCH(QString, path);
        // Counts the mapped image format plugins of this process by their folder name. Where the
        // maps file cannot be opened both counts are 0, and the comparison then says nothing.
        const auto formatsLoaded = [] {
            QFile maps(QStringLiteral("/proc/self/maps"));
            return maps.open(QIODevice::ReadOnly) ? maps.readAll().count("/imageformats/") : 0;
        };
        // Earlier tests may already have loaded plugins, so the count is compared with this
        // starting value and not with 0.
        const qsizetype before = formatsLoaded();
        // The pattern matches any warning that has text. It has to be set before the picture is
        // asked for, or a complaint from the reader would go unnoticed.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QVERIFY(ImageU::pixmap(path, { .height = 40 }).isNull());
        QCOMPARE(formatsLoaded(), before);
    }

    void aSpinnerTurnsOnlyWhileShown()
    {
        FakeClock clock;
        std::unique_ptr<SpinnerWidget> spinner(ImageU::customSpinner(Qt::green, 30));
        QCOMPARE(spinner->size(), QSize(30, 30));
        // The spinner has not been shown yet, so three steps of time must leave its angle at 0.
        clock.advance(SpinnerWidget::stepMs * 3);
        QCOMPARE(spinner->angle(), 0);
        spinner->show();
        clock.advance(SpinnerWidget::stepMs * 3);
        QCOMPARE(spinner->angle(), 3 * SpinnerWidget::stepDegrees);
        spinner->hide();
        QVERIFY(!spinner->isTurning());
        clock.advance(SpinnerWidget::stepMs * 3);
        // Hiding stops the turning but keeps the angle reached, so the value is still that of
        // three steps and not of six.
        QCOMPARE(spinner->angle(), 3 * SpinnerWidget::stepDegrees);
    }
};

QTEST_MAIN(TestImageU)
#include "test_image_u.moc"
