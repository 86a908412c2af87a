/*
 * Checks the avatar circle and its two older relatives: which content is chosen, in which colours,
 * and how taps are told apart. The main test is a table that combines an avatar, an image and a
 * child and expects a content, a fill and the address that was loaded. A fake picture source
 * stands in for the network and is made before the widgets that load from it. It can also hold its
 * answer back, which makes the loading state visible to a test. Ring, picture and background are
 * checked on grabbed points too.
 */
#include "support/foundation/fake_clock.h"
#include "support/widgets/fake_network_image_source.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/images/avatar_image_widget.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/images/circular_cached_network_avatar.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/waiting/spinner_widget.h"

#include <QLabel>
#include <QtTest>

using namespace zentavo;
using Content = AvatarImageWidgetNew::Content;

// Needed for the content column of the data table, and placed at global scope as the macro
// demands.
Q_DECLARE_METATYPE(AvatarImageWidgetNew::Content)

namespace {

// Translucent: fromRgba() reads the top byte as alpha, and 0x3D is 61 of 255. The fills are
// compared as whole colours, so the alpha has to survive as well.
constexpr quint32 avatarBg = 0x3DE91C63;
const QString cloudPicture = QStringLiteral("https://pictures.test/me.png");

// With no initial given, the widget has to work the letters out from the name.
Avatar member(std::optional<QString> img, QString initial = {})
{
    return Avatar(QStringLiteral("a1"),
        { .img = std::move(img),
            .bgColor = avatarBg,
            .name = QStringLiteral("Anna Berg"),
            .avatarInitial = initial });
}

} // namespace

class TestAvatarImageWidgetNew : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void whatTheCircleShows_data()
    {
        QTest::addColumn<bool>("hasAvatar");
        QTest::addColumn<std::optional<QString>>("img");
        QTest::addColumn<std::optional<QString>>("image");
        QTest::addColumn<bool>("withChild");
        QTest::addColumn<Content>("content");
        // Empty where the circle is expected to report no fill at all, which differs from a
        // transparent colour.
        QTest::addColumn<std::optional<QColor>>("fill");
        // The first address the source must be asked for; an empty text means that no load may
        // happen.
        QTest::addColumn<QString>("loaded");

        const std::optional<QString> none;
        const std::optional<QColor> avatarFill = QColor::fromRgba(avatarBg);
        const std::optional<QColor> givenFill = QColor(Qt::darkGreen);
        QTest::newRow("initials") << true << none << none << false << Content::initials << avatarFill
                                  << QString();
        QTest::newRow("built-in on its colour") << true << std::optional<QString>("_CAU_007.png") << none
                                                << false << Content::builtIn << avatarFill << QString();
        // The blank in front is cut off before the load, while the capitals of the scheme are
        // passed on as they are and still count as a network address.
        QTest::newRow("cloud picture with a blank and capitals")
            << true << std::optional<QString>(" HTTPS://pictures.test/me.png") << none << false
            << Content::network << std::optional<QColor>() << QStringLiteral("HTTPS://pictures.test/me.png");
        // The name is no built-in picture, so it is tried as an address; that load fails and the
        // initials take over, on the avatar's own colour.
        QTest::newRow("unknown name falls back to the initials")
            << true << std::optional<QString>("unknown.png") << none << false << Content::initials
            << avatarFill << QStringLiteral("unknown.png");
        QTest::newRow("nothing at all")
            << false << none << none << false << Content::pictureIcon << givenFill << QString();
        QTest::newRow("image without an avatar") << false << none << std::optional<QString>("_CAU_001.png")
                                                 << false << Content::builtIn << givenFill << QString();
        // Without an avatar there are no initials to fall back on, so the failure ends on the
        // picture icon. The fill stays empty here, unlike in the row with nothing at all, where
        // the given colour shows.
        QTest::newRow("failing address without an avatar")
            << false << none << std::optional<QString>("https://pictures.test/gone.png") << false
            << Content::pictureIcon << std::optional<QColor>()
            << QStringLiteral("https://pictures.test/gone.png");
        // The child wins over a built-in picture that could be shown, yet the avatar's colour
        // stays behind it.
        QTest::newRow("child instead of the picture")
            << true << std::optional<QString>("_CAU_007.png") << none << true << Content::child << avatarFill
            << QString();
    }
    void whatTheCircleShows()
    {
        QFETCH(bool, hasAvatar);
        QFETCH(std::optional<QString>, img);
        QFETCH(std::optional<QString>, image);
        QFETCH(bool, withChild);
        QFETCH(Content, content);
        QFETCH(std::optional<QColor>, fill);
        QFETCH(QString, loaded);
        // Made before the widget, which starts its load while it is being built.
        FakeNetworkImageSource source;
        source.answer(cloudPicture, Qt::red);
        // Loaded trimmed; the scheme's case is the network layer's affair.
        source.answer(QStringLiteral("HTTPS://pictures.test/me.png"), Qt::red);
        AvatarImageWidgetNew widget({
            .avatar = hasAvatar ? std::optional<Avatar>(member(img, QStringLiteral("ab"))) : std::nullopt,
            .size = 60,
            .image = image,
            .bgColor = QColor(Qt::darkGreen),
            .child = withChild ? new QLabel(QStringLiteral("icon")) : nullptr,
            .onEditTap = [] {},
        });
        QCOMPARE(widget.content(), content);
        QCOMPARE(widget.fillColour(), fill);
        QCOMPARE(widget.size(), QSize(60, 60));
        // Each row passes an edit handler, so the badge must show whatever the content is.
        QVERIFY(widget.hasEditBadge());
        if (content == Content::initials) {
            // The avatar's initial is given as "ab", so this also checks that it is put in
            // capitals.
            QCOMPARE(widget.initials(), QStringLiteral("AB"));
            // A third of the circle: 60 / 3 = 20.
            QCOMPARE(widget.initialsPixelSize(), 20.0);
        }
        // Holds both ways: a row that expects an address must have loaded, and a row that expects
        // none must not have.
        QCOMPARE(source.loads.isEmpty(), loaded.isEmpty());
        if (!loaded.isEmpty())
            QCOMPARE(source.loads.first().url, loaded);
        // Paints every kind of content once, so a row whose drawing breaks fails here even though
        // its state was right.
        QVERIFY(!widget.grab().isNull());
    }

    // The avatar carries no initial of its own, so "Anna Berg" gives A and B, one letter from each
    // word.
    void theInitialsComeFromTheNameWithoutAnInitial()
    {
        AvatarImageWidgetNew widget({ .avatar = member(std::nullopt), .size = 48 });
        QCOMPARE(widget.content(), Content::initials);
        QCOMPARE(widget.initials(), QStringLiteral("AB"));
    }

    void theRingShowsTheSelection_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<double>("width");
        QTest::newRow("selected") << true << QColor::fromRgba(KitPalette::brandBlue) << 2.0;
        QTest::newRow("not selected") << false << QColor(Qt::white) << 1.0;
    }
    void theRingShowsTheSelection()
    {
        QFETCH(bool, selected);
        QFETCH(QColor, colour);
        QFETCH(double, width);
        AvatarImageWidgetNew widget(
            { .avatar = member(QStringLiteral("_CAU_007.png")), .size = 48, .isSelected = selected });
        QCOMPARE(widget.ringColour(), colour);
        QCOMPARE(widget.ringWidth(), width);
        // The ring's pixel at the left edge, half way down.
        const QImage shot = widget.grab().toImage();
        // The ring is 1 or 2 points wide and softened at its edge, so the point is held against
        // limits and not against the exact colour. Half of 48 is 24, where the circle touches the
        // left side.
        const QColor edge = shot.pixelColor(0, 24);
        if (selected)
            QVERIFY(edge.blue() > 150 && edge.red() < 100);
        else
            QVERIFY(edge.red() > 200 && edge.green() > 200 && edge.blue() > 200);
    }

    void aCloudPictureIsDecodedAtItsShownSizeAndSpinsUntilItArrives()
    {
        FakeNetworkImageSource source;
        source.answer(cloudPicture, Qt::red);
        // Keeps the answer back until release(), so that the loading state lasts long enough to be
        // compared.
        source.hold = true;
        testing::WidgetTestWindow window;
        auto* widget
            = new AvatarImageWidgetNew({ .avatar = member(cloudPicture), .size = 48 }, window.page());
        widget->show();
        QCOMPARE(widget->content(), Content::loading);
        QVERIFY(widget->findChild<SpinnerWidget*>());
        QCOMPARE(source.loads.size(), 1);
        // Decoded for 48 points at the widget's own pixel ratio, which keeps a large picture from
        // being held at full size.
        QCOMPARE(source.loads.first().decodedSize,
            NetworkImageSource::devicePixels(48, widget->devicePixelRatioF()));
        source.release();
        QCOMPARE(widget->content(), Content::network);
        // The spinner must be gone from the widget's children, not merely hidden, since
        // findChild() finds hidden ones too.
        QVERIFY(!widget->findChild<SpinnerWidget*>());
        QCOMPARE(widget->grab().toImage().pixelColor(24, 24).rgb(), QColor(Qt::red).rgb());
    }

    void theBadgeAndTheCircleAnswerTaps()
    {
        testing::WidgetTestWindow window;
        int edits = 0;
        auto* widget = new AvatarImageWidgetNew(
            { .avatar = member(std::nullopt), .size = 100, .onEditTap = [&edits] { ++edits; } },
            window.page());
        widget->show();
        QSignalSpy taps(widget, &AvatarImageWidgetNew::tapped);
        // The badge sits in the lower right corner of the square: 100 - 32 = 68 on both axes.
        QCOMPARE(widget->badgeRect(), QRectF(68, 68, 32, 32));
        // The middle of the badge, 68 + 16. The point belongs to the badge alone, so the edit
        // handler runs and tapped() must not be emitted.
        testing::WidgetTestWindow::click(widget, QPoint(84, 84));
        QCOMPARE(edits, 1);
        QCOMPARE(taps.size(), 0);
        testing::WidgetTestWindow::click(widget, QPoint(50, 50));
        QCOMPARE(taps.size(), 1);
        // The corner outside the circle and the badge is no tap.
        testing::WidgetTestWindow::click(widget, QPoint(2, 2));
        // Both counts stay as they were: the corner belongs to neither target, although it lies
        // within the widget's square.
        QCOMPARE(taps.size(), 1);
        QCOMPARE(edits, 1);
    }

    // The text column is empty, not an empty string, where a picture takes the place of the
    // letters.
    void theOlderAvatarsShowTheShortNameOrNA_data()
    {
        QTest::addColumn<std::optional<QString>>("url");
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<std::optional<QString>>("text");
        QTest::newRow("nothing") << std::optional<QString>() << std::optional<QString>()
                                 << std::optional<QString>("N/A");
        QTest::newRow("a name") << std::optional<QString>() << std::optional<QString>("Anna Berg")
                                << std::optional<QString>("AB");
        // An empty address counts as none. A name of one word gives its first and last letter, so
        // "Tom" reads TM.
        QTest::newRow("an empty address") << std::optional<QString>(QString())
                                          << std::optional<QString>("Tom") << std::optional<QString>("TM");
        QTest::newRow("a picture") << std::optional<QString>(cloudPicture) << std::optional<QString>("Tom")
                                   << std::optional<QString>();
    }
    void theOlderAvatarsShowTheShortNameOrNA()
    {
        QFETCH(std::optional<QString>, url);
        QFETCH(std::optional<QString>, name);
        QFETCH(std::optional<QString>, text);
        FakeNetworkImageSource source;
        source.answer(cloudPicture, Qt::red);
        CircularCachedNetworkAvatar avatar({ .url = url, .name = name, .bgColor = Qt::blue, .radius = 20 });
        QCOMPARE(avatar.text(), text);
        // A picture is expected exactly when the address is present and not empty; the name plays
        // no part in it.
        QCOMPARE(avatar.hasPicture(), url && !url->isEmpty());
    }

    // Built without arguments, the demo holds an avatar with neither name nor address and so reads
    // the same as the "nothing" row above.
    void theDemoAvatarReadsNAOnBlue()
    {
        AvatarImageWidget demo;
        QCOMPARE(demo.size(), QSize(120, 120));
        QCOMPARE(demo.avatar()->text(), std::optional<QString>("N/A"));
        const QImage shot = demo.grab().toImage();
        // Two points below the top, in the middle of the 120 wide circle: inside its edge and well
        // away from the letters, so the plain background shows.
        QCOMPARE(shot.pixelColor(60, 2).rgb(), QColor::fromRgba(KitPalette::darkBlue).rgb());
    }
};

QTEST_MAIN(TestAvatarImageWidgetNew)
#include "test_avatar_image_widget_new.moc"
