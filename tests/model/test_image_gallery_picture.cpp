#include "model/image_gallery_picture.h"

#include "foundation/log_service.h"

#include <QTest>

using namespace zentavo;

namespace {

ImageGalleryPicture picture(const QString& url, std::optional<Timestamp> lastUsedAt = std::nullopt)
{
    return ImageGalleryPicture(
        { .id = QStringLiteral("id-") + url, .url = url, .stems = {}, .lastUsedAt = lastUsedAt });
}

} // namespace

class TestImageGalleryPicture : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<LogService> log_;
    QStringList lines_;

private Q_SLOTS:
    void init()
    {
        lines_.clear();
        log_ = std::make_unique<LogService>([] { return nullptr; });
        log_->setSink([this](const QString& line) { lines_.append(line); });
    }

    void reader_data()
    {
        QTest::addColumn<DocumentMap>("data");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<std::optional<Timestamp>>("lastUsedAt");
        const DocumentValue stems(QList<DocumentValue> { QStringLiteral("read"), QStringLiteral("book") });
        QTest::newRow("all three") << DocumentMap { { "url", QStringLiteral("u") }, { "stems", stems },
            { "lastUsedAt", Timestamp(100, 5) } }
                                   << true << std::optional<Timestamp>(Timestamp(100, 5));
        QTest::newRow("time null, as written without one") << DocumentMap { { "url", QStringLiteral("u") },
            { "stems", stems }, { "lastUsedAt", DocumentValue() } }
                                                           << true << std::optional<Timestamp>();
        QTest::newRow("time absent") << DocumentMap { { "url", QStringLiteral("u") }, { "stems", stems } }
                                     << true << std::optional<Timestamp>();
        QTest::newRow("url not text")
            << DocumentMap { { "url", 3 }, { "stems", stems } } << false << std::optional<Timestamp>();
        QTest::newRow("url missing") << DocumentMap { { "stems", stems } } << false
                                     << std::optional<Timestamp>();
        QTest::newRow("stems not a list")
            << DocumentMap { { "url", QStringLiteral("u") }, { "stems", QStringLiteral("read") } } << false
            << std::optional<Timestamp>();
        QTest::newRow("time as text") << DocumentMap { { "url", QStringLiteral("u") }, { "stems", stems },
            { "lastUsedAt", QStringLiteral("x") } }
                                      << false << std::optional<Timestamp>();
    }

    void reader()
    {
        QFETCH(DocumentMap, data);
        QFETCH(bool, readable);
        QFETCH(std::optional<Timestamp>, lastUsedAt);
        const std::optional<ImageGalleryPicture> read
            = ImageGalleryPicture::fromDocumentSnapshot(QStringLiteral("p1"), data, *log_);
        QCOMPARE(read.has_value(), readable);
        QCOMPARE(lines_.size(), readable ? 0 : 1);
        if (!readable) {
            QVERIFY2(
                lines_.first().contains(QStringLiteral("ImageGalleryPicture")), qPrintable(lines_.first()));
            return;
        }
        QCOMPARE(read->id(), std::optional<QString>(QStringLiteral("p1")));
        QCOMPARE(read->stems(), (QStringList { "read", "book" }));
        QCOMPARE(read->lastUsedAt(), lastUsedAt);
        // The written form reads back as the same picture with every field.
        const std::optional<ImageGalleryPicture> again
            = ImageGalleryPicture::fromDocumentSnapshot(QStringLiteral("p1"), read->forRequest(), *log_);
        QCOMPARE(again->forRequest(), read->forRequest());
        QCOMPARE(read->forRequest().keys(), (QStringList { "url", "stems", "lastUsedAt" }));
    }

    void order_data()
    {
        QTest::addColumn<std::optional<Timestamp>>("first");
        QTest::addColumn<std::optional<Timestamp>>("second");
        QTest::addColumn<int>("sign");
        QTest::newRow("newer first") << std::optional(Timestamp(200, 0)) << std::optional(Timestamp(100, 0))
                                     << -1;
        QTest::newRow("older after") << std::optional(Timestamp(100, 0)) << std::optional(Timestamp(100, 1))
                                     << 1;
        QTest::newRow("same time") << std::optional(Timestamp(100, 1)) << std::optional(Timestamp(100, 1))
                                   << 0;
        QTest::newRow("a time before none")
            << std::optional(Timestamp(0, 0)) << std::optional<Timestamp>() << -1;
        QTest::newRow("none after a time")
            << std::optional<Timestamp>() << std::optional(Timestamp(0, 0)) << 1;
        QTest::newRow("neither has one") << std::optional<Timestamp>() << std::optional<Timestamp>() << 0;
    }

    void order()
    {
        QFETCH(std::optional<Timestamp>, first);
        QFETCH(std::optional<Timestamp>, second);
        QFETCH(int, sign);
        const int compared
            = picture(QStringLiteral("a"), first).compareTo(picture(QStringLiteral("b"), second));
        QCOMPARE((compared > 0) - (compared < 0), sign);
    }

    void sameAddressIsSamePicture()
    {
        const ImageGalleryPicture a = picture(QStringLiteral("u"), Timestamp(1, 0));
        const ImageGalleryPicture b = ImageGalleryPicture({ .id = QStringLiteral("other"),
            .url = QStringLiteral("u"),
            .stems = { QStringLiteral("x") },
            .lastUsedAt = std::nullopt });
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));
        QVERIFY(!(a == picture(QStringLiteral("v"))));
        const ImageGalleryPicture copied = a.copyWith(QStringLiteral("w"));
        QCOMPARE(copied.id(), a.id());
        QCOMPARE(copied.lastUsedAt(), a.lastUsedAt());
    }
};

QTEST_GUILESS_MAIN(TestImageGalleryPicture)
#include "test_image_gallery_picture.moc"
