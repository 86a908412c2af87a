#include "support/cloud/fake_http_client.h"
#include "support/cloud/store_fixture.h"
#include "widgets/media/qt_video_player_factory.h"
#include "widgets/media/video_player.h"

#include <QtTest>

using namespace zentavo;

// The program's player lives in a module of its own, loaded for the first video.
class TestQtVideoPlayerFactory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The module is found and its player works with the program's own parts: it fetches the
    // file through the program's cache, and a fetch that fails ends the preparation with the
    // fetch's error instead of playing.
    void theFirstVideoLoadsThePlayerFromItsModule()
    {
        FakeHttpClient http;
        QTemporaryDir folder;
        std::shared_ptr<VideoPlayer> player;
        {
            QtVideoPlayerFactory factory(http, folder.path());
            player = VideoPlayer::make(QUrl(QStringLiteral("https://files.test/clip.mp4")));
            QVERIFY(player);
            QVERIFY(!player->isPlaying());
            const Outcome<void> prepared = StoreFixture::await(player->prepare());
            QVERIFY(!prepared.ok());
            QVERIFY(!player->isReady());
            QCOMPARE(http.requests().size(), 1);
            QCOMPARE(http.lastRequest().url, QUrl(QStringLiteral("https://files.test/clip.mp4")));
        }
        player->release();
        QVERIFY(!VideoPlayer::make(QUrl(QStringLiteral("https://files.test/clip.mp4"))));
    }
};

QTEST_MAIN(TestQtVideoPlayerFactory)
#include "test_qt_video_player_factory.moc"
