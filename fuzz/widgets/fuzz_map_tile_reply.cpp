// The map-tile service's replies as the desktop map's tile source reads them: the session
// replies (GoogleMapTileService: a session, or a refusal whose reason comes from the reply's
// JSON error or its status, rate limits tried again), then a tile's reply (GoogleMapTileSource:
// the image, or a failure; 401 renews the session). The input holds the replies in turn
// (fuzz/fuzz_http_replies.h); waits between attempts pass at once.
//
// What must hold: never an exception; at most three session requests before the source is
// ready or failed; ready exactly when a session reply gave a session with a token and a readable
// expiry, and then that session is stored and reads back as itself; a refused session stores
// nothing; the tile is asked at the session's address with its token as sent, and given only
// for a 200 whose body is an image; a 401 drops the stored session and asks for a new one.

#include "fuzz/fuzz_target.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/clock_source.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "services/google_map_tile_service.h"
#include "widgets/maps/google_map_tile_source.h"

#include "fuzz/fuzz_http_replies.h"

#include <QGuiApplication>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>

#include <map>

using namespace zentavo;

namespace {

void ensureGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "zentavo-fuzz";
    static char* argv[] = { name, nullptr };
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept for the whole run: the image plugins need it.
    static const auto* app = new QGuiApplication(argc, argv);
    (void)app;
}

// A clock on which every wait passes on the next turn of the event loop.
class HurriedClock : public ClockSource {
public:
    qint64 nowMs() const override { return now_; }
    qint64 elapsedMs() const override { return now_; }
    quint64 schedule(qint64 delayMs, qint64, std::function<void()> action) override
    {
        const quint64 id = ++last_;
        live_.insert(id);
        QTimer::singleShot(0, [this, id, delayMs, action = std::move(action)] {
            if (!live_.remove(id))
                return;
            now_ += qMax<qint64>(delayMs, 0);
            action();
        });
        return id;
    }
    void cancel(quint64 id) override { live_.remove(id); }
    // Nothing scheduled is left to run.
    bool idle() const { return live_.isEmpty(); }

private:
    qint64 now_ = 1'767'225'600'000;
    quint64 last_ = 0;
    QSet<quint64> live_;
};

template <class Condition> void turnUntil(Condition done)
{
    for (int turn = 0; turn < 200 && !done(); ++turn)
        QCoreApplication::processEvents();
}

bool isSessionRequest(const HttpRequest& request)
{
    return request.method == "POST" && request.url.path() == QStringLiteral("/v1/createSession")
        && QUrlQuery(request.url).queryItemValue(QStringLiteral("key")) == QStringLiteral("TILE-KEY");
}

} // namespace

ZENTAVO_FUZZ_TARGET(map_tile_reply)
{
    ensureGuiApplication();
    const QList<QByteArray> script = fuzz::replies(fuzz::bytes(data, size));
    QTemporaryDir folder;
    ZENTAVO_FUZZ_CHECK(folder.isValid());
    static HurriedClock clock;
    ClockSource::install(&clock);
    {
        AppSharedPreferences preferences([] { return std::optional<PackageInfo>(); });
        preferences.initialize(folder.path());
        TimeService time(preferences);
        LogService log([] { return nullptr; });
        log.setSink([](const QString&) {});
        fuzz::ScriptedServer server(script);
        GoogleMapTileService service({ server, preferences, log, time, [] { return 0.5; } },
            QStringLiteral("https://tiles.test"), QStringLiteral("TILE-KEY"));
        GoogleMapTileSource source(service, server);
        QList<MapTileKey> loaded;
        QObject::connect(
            &source, &GoogleMapTileSource::tileLoaded, [&loaded](MapTileKey key, const QImage& image) {
                ZENTAVO_FUZZ_CHECK(!image.isNull());
                loaded.append(key);
            });

        try {
            source.load();
            turnUntil([&] { return source.state() != MapTileSource::State::loading; });
        } catch (...) {
            ZENTAVO_FUZZ_CHECK(!"the session let an exception out");
        }
        ZENTAVO_FUZZ_CHECK(source.state() != MapTileSource::State::loading);
        ZENTAVO_FUZZ_CHECK(
            !server.requests.isEmpty() && server.requests.size() <= GoogleMapTileService::maxAttempts);
        for (const HttpRequest& request : std::as_const(server.requests))
            ZENTAVO_FUZZ_CHECK(isSessionRequest(request));
        const std::optional<DocumentMap> stored = preferences.getGoogleMapTileSession();
        if (source.state() == MapTileSource::State::failed) {
            ZENTAVO_FUZZ_CHECK(!stored);
        } else {
            ZENTAVO_FUZZ_CHECK(stored.has_value());
            const std::optional<GoogleTileSession> session = GoogleTileSession::fromJson(*stored);
            ZENTAVO_FUZZ_CHECK(session && !session->session.isEmpty());
            ZENTAVO_FUZZ_CHECK(session->expiry.toMillisecondsSinceEpoch() > 0);
            ZENTAVO_FUZZ_CHECK(GoogleTileSession::fromJson(session->toJson()) == session);
            const Outcome<HttpReply> answered = fuzz::replyOf(script.value(server.requests.size() - 1));
            ZENTAVO_FUZZ_CHECK(answered.ok() && answered.value().status == 200);

            const qsizetype asked = server.requests.size();
            const MapTileKey key { 3, 4, 5 };
            try {
                source.fetch(key);
                turnUntil(
                    [&] { return !loaded.isEmpty() || (server.requests.size() > asked && clock.idle()); });
            } catch (...) {
                ZENTAVO_FUZZ_CHECK(!"the tile let an exception out");
            }
            ZENTAVO_FUZZ_CHECK(server.requests.size() > asked);
            const HttpRequest& tile = server.requests.at(asked);
            ZENTAVO_FUZZ_CHECK(tile.url.path() == QStringLiteral("/v1/2dtiles/3/4/5"));
            const QUrlQuery query(tile.url);
            ZENTAVO_FUZZ_CHECK(
                query.queryItemValue(QStringLiteral("session"), QUrl::FullyDecoded) == session->session);
            ZENTAVO_FUZZ_CHECK(query.queryItemValue(QStringLiteral("key")) == QStringLiteral("TILE-KEY"));
            const Outcome<HttpReply> tileReply = fuzz::replyOf(script.value(asked));
            const bool image = tileReply.ok() && tileReply.value().status == 200
                && !QImage::fromData(tileReply.value().body).isNull();
            ZENTAVO_FUZZ_CHECK(loaded == (image ? QList<MapTileKey> { key } : QList<MapTileKey> {}));
            if (tileReply.ok() && tileReply.value().status == 401) {
                ZENTAVO_FUZZ_CHECK(server.requests.size() > asked + 1);
                ZENTAVO_FUZZ_CHECK(isSessionRequest(server.requests.at(asked + 1)));
            } else {
                ZENTAVO_FUZZ_CHECK(server.requests.size() == asked + 1);
            }
        }
        // The replies' own reading of a refusal, for any status and body.
        for (const QByteArray& part : script) {
            const Outcome<HttpReply> reply = fuzz::replyOf(part);
            if (reply.ok()) {
                const GoogleTileApiException refusal
                    = GoogleMapTileService::classifyResponse(reply.value().status, reply.value().body);
                ZENTAVO_FUZZ_CHECK(!refusal.reason().isEmpty());
            }
        }
        turnUntil([&] { return clock.idle(); });
    }
    ClockSource::install(nullptr);
    return 0;
}
