/*
 * Checks three image widgets by the content they report and by points of their grabbed pictures:
 * the round symbol of a mode, the icon of an Android app, and the older activity tile. App icons
 * share one static lookup and its cache across the process, so cleanup() clears both after each
 * test. The catalogue fake answers without waiting, and so most results are compared right after
 * the widget is made, with no event loop. Where a picture is to load, the fake source is set up
 * before the widget that asks for it.
 */
#include "support/foundation/fake_clock.h"
#include "support/widgets/fake_network_image_source.h"
#include "widgets/images/activity_image_widget.h"
#include "widgets/images/android_app_icon.h"
#include "widgets/images/mode_image_widget.h"
#include "widgets/theme/material_icon_font.h"

#include <QLabel>
#include <QtTest>

using namespace zentavo;

// Lets the enum travel through the data columns of QTest. The macro has to stand at global scope,
// outside the namespaces.
Q_DECLARE_METATYPE(ActivityImageWidget::Content)

namespace {

// The tests teach the picture source this one address; the gone.png address in the data rows is
// left unanswered and therefore fails.
const QString iconUrl = QStringLiteral("https://icons.test/chess.png");

// Only the icon and the colour vary between calls. The colour is written as alpha, red, green,
// blue, the order QColor::fromRgba() reads.
Profile mode(qint64 icon, qint64 colour)
{
    Profile::Fields fields;
    fields.name = QStringLiteral("Homework");
    fields.icon = icon;
    fields.bgColor = colour;
    return Profile(QStringLiteral("m1"), fields);
}

// A catalogue that answers by package after the test lets it, counting the questions.
struct FakeCatalogue {
    // Read at the moment of each question, so a test can add a package between two icons and
    // change the next answer.
    QHash<QString, AndroidAppInfo> known;
    QStringList asked;

    // The lookup returned keeps a pointer to this catalogue, which must therefore outlive the
    // icons that ask it; the tests declare it before them. It never suspends, so the answer is
    // there when the call returns.
    AndroidAppIcon::InfoLookup lookup()
    {
        return [this](QString package) -> QCoro::Task<std::optional<AndroidAppInfo>> {
            asked << package;
            // An unknown package has to give nullopt rather than an empty entry, because the icons
            // treat "no answer" differently from an answer without an icon.
            const auto found = known.constFind(package);
            if (found == known.constEnd())
                co_return std::nullopt;
            co_return *found;
        };
    }
};

AndroidAppInfo info(const QString& package, const QString& status, std::optional<QString> icon)
{
    return AndroidAppInfo(package, { .name = package, .iconUrl = std::move(icon), .status = status });
}

// Accepts nearly white points too, so the softened edges of a glyph count in part. Fully clear
// points read as black and are not counted, which matters for a round widget with clear corners.
int whitePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 230 && c.green() > 230 && c.blue() > 230 ? 1 : 0;
        }
    }
    return count;
}

} // namespace

class TestAppAndModeImages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An answer kept from one test would spare the next one its question and spoil the counts of
    // questions.
    void cleanup()
    {
        AndroidAppIcon::setInfoLookup({});
        AndroidAppIcon::resetInfoCache();
    }

    void aModeSymbolIsItsIconOnItsColour()
    {
        QVERIFY(MaterialIconFont::ensureLoaded());
        const Profile homework = mode(0xe80c, 0xFF19B24A);
        ModeImageWidget widget(40, homework);
        QCOMPARE(widget.size(), QSize(40, 40));
        // Half of the 40 goes to the icon and a quarter to the padding on each side: 10 + 20 + 10.
        QCOMPARE(widget.iconPixelSize(), 20.0);
        QCOMPARE(widget.padding(), 10.0);
        QCOMPARE(widget.fillColour(), QColor::fromRgba(0xFF19B24A));
        QCOMPARE(widget.glyph(), std::optional<char32_t>(0xe80c));
        const QImage shot = widget.grab().toImage();
        // A circle: the corner stays clear, the rim is the mode's colour, the middle holds the
        // white glyph (drawn from the icon font, not a box of the fallback font).
        QCOMPARE(shot.pixelColor(1, 1).alpha(), 0);
        QCOMPARE(shot.pixelColor(20, 2).rgb(), QColor::fromRgba(0xFF19B24A).rgb());
        // The cut-out from (10, 10) with 20 by 20 points is exactly the icon's area inside the
        // padding; more than 20 of its 400 points must be white.
        QVERIFY(whitePixels(shot.copy(10, 10, 20, 20)) > 20);

        // A colour given to the widget wins over the mode's own.
        ModeImageWidget overridden(40, homework, QColor(Qt::red));
        QCOMPARE(overridden.fillColour(), QColor(Qt::red));
        // Without a mode there is no glyph to draw, so just the given colour shows and no white
        // point may appear.
        ModeImageWidget empty(40, std::nullopt, QColor(Qt::red));
        QCOMPARE(empty.glyph(), std::optional<char32_t>());
        QCOMPARE(whitePixels(empty.grab().toImage()), 0);
    }

    void anAppIconAsksTheCatalogueOncePerPackage()
    {
        FakeNetworkImageSource images;
        images.answer(iconUrl, Qt::red);
        FakeCatalogue catalogue;
        catalogue.known.insert(QStringLiteral("org.chess"), info(QStringLiteral("org.chess"), "OK", iconUrl));
        AndroidAppIcon::setInfoLookup(catalogue.lookup());
        AndroidAppIcon first(QStringLiteral("org.chess"), 18);
        AndroidAppIcon second(QStringLiteral("org.chess"), 18);
        // The second icon was made after the first had its answer, so it took that answer from the
        // cache.
        QCOMPARE(catalogue.asked, QStringList { QStringLiteral("org.chess") });
        QCOMPARE(first.content(), AndroidAppIcon::Content::icon);
        QCOMPARE(second.content(), AndroidAppIcon::Content::icon);
        // A fifth of the icon's side: 18 / 5 = 3.6.
        QCOMPARE(first.cornerRadius(), 3.6);
        // The picture is asked for at 18 points scaled to the screen's device pixels, not at its
        // full size.
        QCOMPARE(images.loads.first().decodedSize,
            NetworkImageSource::devicePixels(18, first.devicePixelRatioF()));
    }

    // "No answer" is not remembered, whereas an entry is. Two icons ask twice in vain, the third
    // asks and gets the entry, the fourth uses it, so the count ends at 3.
    void anAppIconWithoutAnAnswerAsksAgainNextTime()
    {
        FakeCatalogue catalogue;
        AndroidAppIcon::setInfoLookup(catalogue.lookup());
        AndroidAppIcon unknown(QStringLiteral("org.unknown"), 18);
        QCOMPARE(unknown.content(), AndroidAppIcon::Content::fallback);
        AndroidAppIcon again(QStringLiteral("org.unknown"), 18);
        QCOMPARE(catalogue.asked.size(), 2);
        // Known meanwhile: the next icon shows it, and later ones ask no more.
        catalogue.known.insert(
            QStringLiteral("org.unknown"), info(QStringLiteral("org.unknown"), "OK", iconUrl));
        FakeNetworkImageSource images;
        images.answer(iconUrl, Qt::red);
        AndroidAppIcon third(QStringLiteral("org.unknown"), 18);
        AndroidAppIcon fourth(QStringLiteral("org.unknown"), 18);
        QCOMPARE(third.content(), AndroidAppIcon::Content::icon);
        QCOMPARE(catalogue.asked.size(), 3);
    }

    // The gate keeps the first question open while the second icon is made, so that one has to
    // join the pending question instead of starting its own.
    void concurrentIconsShareOnePendingQuestion()
    {
        Gate gate;
        int asked = 0;
        AndroidAppIcon::setInfoLookup([&](QString package) -> QCoro::Task<std::optional<AndroidAppInfo>> {
            ++asked;
            co_await gate.passage();
            // The package is taken by value and so lives in the coroutine's frame, where it can
            // still be read after the wait.
            co_return info(package, QStringLiteral("OK"), std::nullopt);
        });
        AndroidAppIcon a(QStringLiteral("org.a"), 18);
        AndroidAppIcon b(QStringLiteral("org.a"), 18);
        QCOMPARE(asked, 1);
        gate.open();
        QCOMPARE(a.content(), AndroidAppIcon::Content::fallback);
        // An entry without an icon address shows the fallback but is still an answer, so a later
        // icon finds it in the cache and asks nothing.
        AndroidAppIcon c(QStringLiteral("org.a"), 18);
        QCOMPARE(asked, 1);
    }

    void anAppIconFallsBackWhenTheEntryIsNoGood_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<std::optional<QString>>("icon");
        // Says whether a load is started, not whether it succeeds; the test expects one load or
        // none from it.
        QTest::addColumn<bool>("iconLoads");
        // The address would load, so this row shows that the status alone is enough to refuse the
        // icon before any request.
        QTest::newRow("not OK") << QStringLiteral("PENDING") << std::optional<QString>(iconUrl) << false;
        QTest::newRow("no icon address") << QStringLiteral("OK") << std::optional<QString>() << false;
        QTest::newRow("empty icon address")
            << QStringLiteral("OK") << std::optional<QString>(QString()) << false;
        QTest::newRow("icon fails to load")
            << QStringLiteral("OK") << std::optional<QString>("https://icons.test/gone.png") << true;
    }
    void anAppIconFallsBackWhenTheEntryIsNoGood()
    {
        QFETCH(QString, status);
        QFETCH(std::optional<QString>, icon);
        QFETCH(bool, iconLoads);
        FakeNetworkImageSource images;
        images.answer(iconUrl, Qt::red);
        FakeCatalogue catalogue;
        catalogue.known.insert(QStringLiteral("org.x"), info(QStringLiteral("org.x"), status, icon));
        AndroidAppIcon::setInfoLookup(catalogue.lookup());
        AndroidAppIcon widget(QStringLiteral("org.x"), 40);
        QCOMPARE(widget.content(), AndroidAppIcon::Content::fallback);
        QCOMPARE(images.loads.size(), iconLoads ? 1 : 0);
        // The tile's Android symbol is drawn in the tile's dark colour.
        const QImage shot = widget.grab().toImage();
        // Half way down the left edge something must be painted, so the fallback draws its tile
        // and not an empty box.
        QVERIFY(shot.pixelColor(2, 20).alpha() > 0);
    }

    void theOlderTileShowsWhatItHas_data()
    {
        QTest::addColumn<std::optional<QString>>("image");
        QTest::addColumn<bool>("child");
        QTest::addColumn<ActivityImageWidget::Content>("content");
        QTest::newRow("none") << std::optional<QString>() << false
                              << ActivityImageWidget::Content::pictureIcon;
        QTest::newRow("empty") << std::optional<QString>(QString()) << false
                               << ActivityImageWidget::Content::pictureIcon;
        // Recognised as a built-in picture with the folder in front of its name.
        QTest::newRow("built-in") << std::optional<QString>("avatars/_CAU_003.png") << false
                                  << ActivityImageWidget::Content::builtIn;
        QTest::newRow("network") << std::optional<QString>(iconUrl) << false
                                 << ActivityImageWidget::Content::network;
        QTest::newRow("broken") << std::optional<QString>("https://icons.test/gone.png") << false
                                << ActivityImageWidget::Content::broken;
        // The address would load as well, so this row shows that a child takes precedence over the
        // image.
        QTest::newRow("child") << std::optional<QString>(iconUrl) << true
                               << ActivityImageWidget::Content::child;
    }
    void theOlderTileShowsWhatItHas()
    {
        QFETCH(std::optional<QString>, image);
        QFETCH(bool, child);
        QFETCH(ActivityImageWidget::Content, content);
        FakeNetworkImageSource images;
        images.answer(iconUrl, Qt::red);
        ActivityImageWidget tile(image, 200, child ? new QLabel(QStringLiteral("bytes")) : nullptr);
        QCOMPARE(tile.size(), QSize(200, 200));
        QCOMPARE(tile.content(), content);
        const QImage shot = tile.grab().toImage();
        // The white border at the middle of the top edge.
        QCOMPARE(shot.pixelColor(100, 1).rgb(), QColor(Qt::white).rgb());
    }
};

QTEST_MAIN(TestAppAndModeImages)
#include "test_app_and_mode_images.moc"
