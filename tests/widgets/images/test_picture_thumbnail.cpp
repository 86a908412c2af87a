#include "widgets/images/picture_thumbnail.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using namespace zentavo;

// Square thumbnails of picture files, cut from the picture's middle and decoded no larger
// than the picture.
class TestPictureThumbnail : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theMiddleSquareAtTheThumbnailsSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("wide") << QSize(400, 200);
        QTest::newRow("tall") << QSize(150, 600);
        QTest::newRow("smaller than the thumbnail") << QSize(20, 30);
        // A few hundred bytes: scaled whole to cover the square, it took gigabytes.
        QTest::newRow("a sliver, tall") << QSize(1, 30000);
        QTest::newRow("a sliver, wide") << QSize(30000, 1);
    }
    void theMiddleSquareAtTheThumbnailsSize()
    {
        QFETCH(QSize, size);
        QTemporaryDir folder;
        // Red, with a blue middle square of a third of the short side.
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const int third = std::max(1, std::min(size.width(), size.height()) / 3);
        QPainter(&picture).fillRect(QRect(QPoint(0, 0), QSize(third, third))
                                        .translated((size.width() - third) / 2, (size.height() - third) / 2),
            Qt::blue);
        const QString path = folder.filePath("picture.png");
        QVERIFY(picture.save(path));

        const QImage thumbnail = PictureThumbnail::read(path, 112);
        QCOMPARE(thumbnail.size(), QSize(112, 112));
        QCOMPARE(thumbnail.pixelColor(56, 56), QColor(Qt::blue));
    }

    void aFileThatIsNoPictureHasNone()
    {
        QTemporaryDir folder;
        QFile file(folder.filePath("broken.png"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1023, 'x'));
        file.close();
        QVERIFY(PictureThumbnail::read(file.fileName(), 112).isNull());
    }
};

QTEST_MAIN(TestPictureThumbnail)
#include "test_picture_thumbnail.moc"
