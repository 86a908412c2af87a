#include "hub/global_data_holder.h"
#include "support/foundation/clocked_preferences.h"
#include "support/widgets/fake_network_image_source.h"
#include "support/widgets/fake_video_player.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/media/media_widget.h"
#include "widgets/waiting/spinner_widget.h"

#include <QtTest>

using namespace zentavo;
using Kind = MediaWidget::Kind;
using Shown = MediaWidget::Shown;

Q_DECLARE_METATYPE(MediaWidget::Kind)

namespace {

const QString picture = QStringLiteral("https://files.test/photo.png");
const QString video = QStringLiteral("https://files.test/clip.mp4");

} // namespace

class TestMediaWidget : public QObject {
    Q_OBJECT

    std::unique_ptr<ClockedPreferences> clocked_;
    std::unique_ptr<GlobalDataHolder> holder_;
    std::unique_ptr<testing::WidgetTestWindow> window_;

    MediaWidget* show(MediaWidget::Params params)
    {
        auto* media = new MediaWidget(std::move(params), holder_.get(), window_->page());
        media->show();
        testing::WidgetTestWindow::settle();
        return media;
    }

private Q_SLOTS:
    void init()
    {
        clocked_ = std::make_unique<ClockedPreferences>(1'700'000'000'000);
        holder_ = std::make_unique<GlobalDataHolder>(clocked_->time, clocked_->prefs);
        window_ = std::make_unique<testing::WidgetTestWindow>(QSize(600, 400));
    }
    void cleanup()
    {
        window_.reset();
        holder_.reset();
        clocked_.reset();
    }

    void theKindComesFromTheAddress_data()
    {
        QTest::addColumn<std::optional<QString>>("address");
        QTest::addColumn<Kind>("kind");
        QTest::newRow("capital video extension with a query")
            << std::optional<QString>("https://files.test/CLIP.MP4?x=1") << Kind::video;
        QTest::newRow("a picture and a video extension")
            << std::optional<QString>("https://files.test/a.png/b.mp4") << Kind::picture;
        QTest::newRow("avif reads as avi")
            << std::optional<QString>("https://files.test/photo.avif") << Kind::video;
        QTest::newRow("neither") << std::optional<QString>("https://files.test/notes.txt") << Kind::unknown;
        QTest::newRow("none") << std::optional<QString>() << Kind::unknown;
    }
    void theKindComesFromTheAddress()
    {
        QFETCH(std::optional<QString>, address);
        QFETCH(Kind, kind);
        QCOMPARE(MediaWidget::kindOf(address), kind);
    }

    void anUnknownAddressIsSaidAsItIs()
    {
        auto* media = show(
            { .mediaFile = QStringLiteral("https://files.test/notes.txt"), .height = 150, .width = 150 });
        QCOMPARE(media->shown(), Shown::unknown);
        QCOMPARE(media->unknownText(), QStringLiteral("Unknown media format https://files.test/notes.txt"));
    }

    void aPictureSpinsThenShows()
    {
        FakeNetworkImageSource images;
        images.answer(picture, Qt::red, QSize(300, 150));
        images.hold = true;
        auto* media = show({ .mediaFile = picture, .height = 100, .width = 200 });
        QCOMPARE(media->shown(), Shown::pictureLoading);
        QVERIFY(media->findChild<SpinnerWidget*>());
        QCOMPARE(images.loads.size(), 1);
        images.release();
        testing::WidgetTestWindow::settle();
        QCOMPARE(media->shown(), Shown::picture);
        QVERIFY(!media->findChild<SpinnerWidget*>());
        // Fitted inside 200 x 100 and centred.
        const QImage shot = media->grab().toImage();
        QCOMPARE(shot.pixelColor(100, 50).rgb(), QColor(Qt::red).rgb());
    }

    void failuresShowTheTileAndKeepTheTap_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("picture") << QStringLiteral("https://files.test/gone.png");
        QTest::newRow("video") << video;
    }
    void failuresShowTheTileAndKeepTheTap()
    {
        QFETCH(QString, address);
        FakeNetworkImageSource images;
        FakeVideoPlayers players;
        int taps = 0;
        auto* media
            = show({ .mediaFile = address, .height = 120, .width = 120, .onTap = [&taps] { ++taps; } });
        if (FakeVideoPlayer* player = players.last()) {
            QVERIFY(player->preparing());
            player->fail();
            testing::WidgetTestWindow::settle();
        }
        QCOMPARE(media->shown(), Shown::loadError);
        testing::WidgetTestWindow::click(media);
        QCOMPARE(taps, 1);
    }

    void aViewRemovedBeforeItsVideoIsReadyReleasesThePlayer()
    {
        FakeVideoPlayers players;
        auto* media = show({ .mediaFile = video, .height = 120, .width = 120, .autoPlay = true });
        // The view starts while its video prepares.
        QCOMPARE(media->shown(), Shown::starting);
        const std::shared_ptr<FakeVideoPlayer> player = players.made.last();
        delete media;
        QVERIFY(player->isReleased());
        player->succeed();
        testing::WidgetTestWindow::settle();
        QCOMPARE(player->plays, 0);
    }

    void aVideoLoopsAndStaysPausedWithoutAutoPlay()
    {
        FakeVideoPlayers players;
        auto* media = show({ .mediaFile = video, .height = 150, .width = 120 });
        players.last()->succeed();
        testing::WidgetTestWindow::settle();
        QCOMPARE(media->shown(), Shown::video);
        QVERIFY(players.last()->looping());
        QCOMPARE(players.last()->plays, 0);
        QVERIFY(!media->isPlaying());
        // A square as wide as the box, the box no higher than it is wide.
        QCOMPARE(media->mediaRect(), QRectF(0, 0, 120, 120));
        QVERIFY(window_->find(QStringLiteral("fake_video_view")));
    }

    void theControlPlaysAndPauses()
    {
        FakeVideoPlayers players;
        int taps = 0;
        auto* media = show({ .mediaFile = video,
            .height = 200,
            .width = 200,
            .autoPlay = true,
            .showControls = true,
            .onTap = [&taps] { ++taps; } });
        players.last()->succeed();
        testing::WidgetTestWindow::settle();
        QVERIFY(media->isPlaying());
        QCOMPARE(media->controlRect(), QRectF(155, 155, 40, 40));
        QWidget* overlay = window_->find(QStringLiteral("media_video_overlay"));
        QVERIFY(overlay);
        testing::WidgetTestWindow::click(overlay, QPoint(175, 175));
        QVERIFY(!media->isPlaying());
        testing::WidgetTestWindow::click(overlay, QPoint(175, 175));
        QVERIFY(media->isPlaying());
        QCOMPARE(players.last()->pauses, 1);
        QCOMPARE(taps, 0);
        // Elsewhere the whole view answers the tap.
        testing::WidgetTestWindow::click(overlay, QPoint(20, 20));
        QCOMPARE(taps, 1);
    }
};

QTEST_MAIN(TestMediaWidget)
#include "test_media_widget.moc"
