#include "widgets/images/cover_picture.h"
#include "widgets/theme/theme.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace zentavo;

namespace {

QImage drawn(const QString& path, bool withLogo, QSize size = QSize(400, 300))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    CoverPicture::paint(p, image.rect(), path, withLogo);
    return image;
}

int whitePixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y).lightness() > 245)
                ++count;
    return count;
}

bool near(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) <= 12 && qAbs(a.green() - b.green()) <= 12
        && qAbs(a.blue() - b.blue()) <= 12;
}

bool sameWithinOneLevel(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) <= 1 && qAbs(qGreen(a) - qGreen(b)) <= 1 && qAbs(qBlue(a) - qBlue(b)) <= 1
        && qAlpha(a) == qAlpha(b);
}

QString pointText(const QPoint& at)
{
    return QStringLiteral("at %1, %2").arg(at.x()).arg(at.y());
}

} // namespace

// The picture halves of the screens before the main screen.
class TestCoverPicture : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A picture the program does not carry is drawn as the brand's cover, never left empty.
    void aMissingPictureBecomesTheBrandCover_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("withLogo");
        QTest::newRow("missing, with logo") << "assets/images/none_such.png" << true;
        QTest::newRow("missing, without logo") << "assets/images/none_such.png" << false;
        QTest::newRow("no path at all") << QString() << true;
    }
    void aMissingPictureBecomesTheBrandCover()
    {
        QFETCH(QString, path);
        QFETCH(bool, withLogo);
        const QImage image = drawn(path, withLogo);
        const Theme::BackgroundGradient colours = baseTheme().backgroundGradient();
        // The gradient runs from the theme's top colour to its bottom colour, corner to corner.
        QVERIFY(near(image.pixelColor(0, 0), colours.top));
        QVERIFY(near(image.pixelColor(image.width() - 1, image.height() - 1), colours.bottom));
        for (const QPoint& corner : { QPoint(image.width() - 1, 0), QPoint(0, image.height() - 1) })
            QCOMPARE(image.pixelColor(corner).alpha(), 255);
        // The white logo in the middle, only when asked for.
        const QRect middle(image.width() / 4, image.height() / 4, image.width() / 2, image.height() / 2);
        QCOMPARE(whitePixels(image, middle) > 200, withLogo);
        QVERIFY(!CoverPicture::hasPicture(path));
    }

    // A repaint of part of the cover fills that part alone, with the pixels of a whole repaint:
    // the gradient stays anchored to the whole area, also where a small repaint is filled in
    // bands.
    void aPartialRepaintFillsTheExposedPartAlike_data()
    {
        QTest::addColumn<QRegion>("exposed");
        QTest::newRow("two small pieces") << QRegion(10, 250, 6, 40) + QRegion(300, 20, 40, 8);
        QTest::newRow("the pairing square, taller than a band") << QRegion(120, 60, 144, 172);
    }
    void aPartialRepaintFillsTheExposedPartAlike()
    {
        QFETCH(QRegion, exposed);
        const QImage whole = drawn(QString(), false);
        QImage part(whole.size(), QImage::Format_ARGB32);
        part.fill(Qt::transparent);
        {
            QPainter p(&part);
            CoverPicture::paint(p, part.rect(), QString(), false, exposed);
        }
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                const QPoint at(x, y);
                // Within one level a channel: the gradient's spans round alike only where
                // they start alike.
                if (exposed.contains(at))
                    QVERIFY2(sameWithinOneLevel(part.pixel(at), whole.pixel(at)), qPrintable(pointText(at)));
                else
                    QCOMPARE(qAlpha(part.pixel(at)), 0);
            }
        }
    }

    void aCarriedPictureIsShownItself()
    {
        const QString avatar = QStringLiteral("assets/images/avatars/_CAU_001.png");
        QVERIFY(CoverPicture::hasPicture(avatar));
        CoverPicture widget(avatar);
        widget.resize(200, 120);
        QVERIFY(!widget.showsBrandCover());
        widget.setPath(QStringLiteral("assets/images/none_such.png"));
        QVERIFY(widget.showsBrandCover());
    }
};

QTEST_MAIN(TestCoverPicture)
#include "test_cover_picture.moc"
