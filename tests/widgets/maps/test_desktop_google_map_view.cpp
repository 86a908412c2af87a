/*
 * Checks a map widget and the arithmetic under it. The projection is tested as plain functions
 * with worked numbers. The widget is then run on a tile service behind a scripted HTTP client: a
 * test calls makeMap(), pumps a fake clock to let replies arrive, grabs the widget so that
 * painting asks for tiles, and pumps again to receive them. Markers, camera moves, taps and lines
 * are tested on locally drawn tiles, which are ready at once and need no request.
 */
#include "foundation/json_codec.h"
#include "foundation/log_service.h"
#include "services/google_map_tile_service.h"
#include "support/cloud/fake_http_client.h"
#include "support/foundation/clocked_preferences.h"
#include "widgets/maps/desktop_google_map_view.h"
#include "widgets/maps/drawn_map_tile_source.h"
#include "widgets/maps/google_map_tile_source.h"
#include "widgets/maps/web_mercator.h"
#include "widgets/theme/kit_palette.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QCoreApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <limits>

using namespace zentavo;

// Needed because lists of markers go through QVariant as table columns; it stands outside the
// unnamed namespace because the macro must be used at global scope.
Q_DECLARE_METATYPE(zentavo::DesktopMapMarker)

namespace {

constexpr qint64 kNow = 1'767'358'245'000;
const QString kBase = QStringLiteral("https://tiles.test");
const QString kKey = QStringLiteral("TILE-KEY");
const QUrl kCreate(kBase + QStringLiteral("/v1/createSession"));
const QSize kView(800, 330);

// Expiry is sent as text in whole seconds, three days or 259200 seconds after the fake clock's
// start, so a session does not run out during the minutes the tests let pass.
QByteArray sessionReply(const QString& token)
{
    return JsonCodec::serialize(DocumentValue(DocumentMap { { "session", token },
        { "expiry", QString::number(kNow / 1000 + 3 * 86'400) }, { "imageFormat", "png" } }));
}

// Bytes of a real PNG of 256 by 256, the side of one tile, so that the map can decode it like a
// server's reply.
QByteArray pngTile()
{
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

DesktopMapMarker marker(const QString& id, double latitude, double longitude)
{
    return DesktopMapMarker {
        .id = id, .latitude = latitude, .longitude = longitude, .width = 20, .height = 20
    };
}

// A map on the tile service over a scripted HTTP client and a fake clock.
struct GoogleFixture {
    explicit GoogleFixture(QString key = kKey)
        : clocked(kNow)
        , service(GoogleMapTileService::Dependencies { http, clocked.prefs, LogService::instance(),
                      clocked.time, [] { return 0.5; } },
              kBase, std::move(key))
    {
    }

    // The tile source is given this fixture's service and client, so the fixture has to outlive
    // the map; the tests declare it first.
    std::unique_ptr<DesktopGoogleMapView> makeMap()
    {
        auto map = std::make_unique<DesktopGoogleMapView>(DesktopGoogleMapView::Params {
            .center = MapLatLng { -37.814, 144.963 },
            .tileSource = std::make_unique<GoogleMapTileSource>(service, http),
        });
        map->resize(kView);
        map->show();
        return map;
    }

    // Lets the fake client's replies and the coroutines after them run.
    void pump(qint64 ms = 1)
    {
        // One piece of work can set off the next, so the clock and the event loop take turns five
        // times. pump(2000) therefore moves time by 10 seconds in all.
        for (int i = 0; i < 5; ++i) {
            clocked.clock.advance(ms);
            QCoreApplication::processEvents();
        }
    }

    int requestsTo(const QString& prefix) const
    {
        int count = 0;
        for (const HttpRequest& request : http.requests())
            if (request.url.toString().startsWith(prefix))
                ++count;
        return count;
    }

    // Members are built in this order: the service is handed the clock, the preferences and the
    // client, so it comes last and is also destroyed first.
    ClockedPreferences clocked;
    FakeHttpClient http;
    GoogleMapTileService service;
};

// A map on the drawn tiles.
std::unique_ptr<DesktopGoogleMapView> drawnMap(bool fitOnMarkerChange = true)
{
    auto map = std::make_unique<DesktopGoogleMapView>(DesktopGoogleMapView::Params {
        .center = MapLatLng { 51.5, -0.12 },
        .tileSource = std::make_unique<DrawnMapTileSource>(),
        .fitOnMarkerChange = fitOnMarkerChange,
    });
    map->resize(kView);
    map->show();
    return map;
}

} // namespace

class TestDesktopGoogleMapView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void projectsPositionsToWorldPixels_data();
    void projectsPositionsToWorldPixels();
    void coversTheViewWithTilesOfTheNearestLevel();
    void deepZoomEnlargesLevel19Tiles();
    void fitsTwoCornersFortyPixelsInside();
    void scalesTheDashesToWholeRepeats_data();
    void scalesTheDashesToWholeRepeats();
    void markerPositionsChanged_data();
    void markerPositionsChanged();
    void showsASpinnerThenTilesOfTheSession();
    void aFailedSessionShowsTheErrorViewAndRetryAsksAgain();
    void anExpiredTileRenewsTheSession();
    void anotherTileFailureLeavesTheTileEmpty();
    void drawnTilesNeedNoRequest();
    void framesTheMarkers();
    void refitsOnlyWhenPositionsChange();
    void theWheelZoomsAboutThePointer();
    void aGroundTapIsReported();
    void panningDrawsTheLinesWhereAFreshMapDoes_data();
    void panningDrawsTheLinesWhereAFreshMapDoes();
};

void TestDesktopGoogleMapView::projectsPositionsToWorldPixels_data()
{
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QPointF>("world");
    // At zoom 0 the world is a square of 256 pixels, so latitude and longitude 0 fall in the
    // middle at 128.
    QTest::newRow("origin") << 0.0 << 0.0 << QPointF(128, 128);
    QTest::newRow("west edge") << 0.0 << -180.0 << QPointF(0, 128);
    // Mercator runs to infinity at the pole, so latitudes past the limit land on the top or bottom
    // edge.
    QTest::newRow("clamped north") << 89.0 << 0.0 << QPointF(128, 0);
    QTest::newRow("clamped south") << -90.0 << 0.0 << QPointF(128, 256);
    // Longitude is linear: (90 + 180) / 360 * 256 = 192.
    QTest::newRow("edge north") << WebMercator::maxLatitude << 90.0 << QPointF(192, 0);
}

void TestDesktopGoogleMapView::projectsPositionsToWorldPixels()
{
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(QPointF, world);
    const QPointF projected = WebMercator::project(MapLatLng { latitude, longitude });
    QVERIFY2(std::abs(projected.x() - world.x()) < 1e-6 && std::abs(projected.y() - world.y()) < 1e-6,
        qPrintable(QStringLiteral("%1, %2").arg(projected.x()).arg(projected.y())));
    // A clamped latitude cannot come back, as 89 would return as the limit, so the round trip is
    // checked inside the limit.
    if (std::abs(latitude) < WebMercator::maxLatitude) {
        const MapLatLng back = WebMercator::unproject(projected);
        QVERIFY(std::abs(back.latitude - latitude) < 1e-9 && std::abs(back.longitude - longitude) < 1e-9);
    }
}

void TestDesktopGoogleMapView::coversTheViewWithTilesOfTheNearestLevel()
{
    const QPointF centre = WebMercator::project(MapLatLng { -37.814, 144.963 });
    const double zoom = 15.4;
    const QList<MapTileKey> tiles = WebMercator::tilesCovering(centre, zoom, QSizeF(kView));
    QVERIFY(!tiles.isEmpty());
    // The view's corners, in level-15 pixels, lie inside the tiles' union; no tile lies
    // wholly outside it.
    const double toLevel = WebMercator::scale(15) / WebMercator::scale(zoom);
    const QPointF at = centre * WebMercator::scale(15);
    const QRectF view(at - QPointF(kView.width(), kView.height()) / 2 * toLevel, QSizeF(kView) * toLevel);
    QRectF covered;
    for (const MapTileKey& tile : tiles) {
        QCOMPARE(tile.zoom, 15);
        const QRectF rect(tile.x * 256.0, tile.y * 256.0, 256, 256);
        QVERIFY(rect.intersects(view));
        covered = covered.united(rect);
    }
    QVERIFY(covered.contains(view));
    QCOMPARE(QSet<MapTileKey>(tiles.begin(), tiles.end()).size(), tiles.size());
}

void TestDesktopGoogleMapView::deepZoomEnlargesLevel19Tiles()
{
    // Level 19 is the ceiling; below it the level is the nearest whole zoom, so 15.4 gives 15 and
    // 15.6 gives 16.
    QCOMPARE(WebMercator::tileZoom(21), 19);
    QCOMPARE(WebMercator::tileZoom(15.4), 15);
    QCOMPARE(WebMercator::tileZoom(15.6), 16);
    const QList<MapTileKey> tiles
        = WebMercator::tilesCovering(WebMercator::project(MapLatLng { 10, 10 }), 21, QSizeF(kView));
    QVERIFY(!tiles.isEmpty());
    // A level-19 tile is 1024 screen pixels at zoom 21: at most two a side cover the view.
    QVERIFY(tiles.size() <= 4);
    for (const MapTileKey& tile : tiles)
        QCOMPARE(tile.zoom, 19);
}

void TestDesktopGoogleMapView::fitsTwoCornersFortyPixelsInside()
{
    const MapLatLng southWest { -37.9, 144.8 };
    const MapLatLng northEast { -37.7, 145.1 };
    // Height decides the zoom here. The box is about 0.18 world pixels high and 250 pixels are
    // free between the paddings, which gives a scale of about 1389 or zoom 10.44; the width alone
    // would allow about 11.7.
    const WebMercator::Camera camera = WebMercator::fit(southWest, northEast, QSizeF(kView), 40);
    // Puts a position on the screen from the camera alone: its distance from the centre in world
    // pixels, scaled by the zoom and counted from the middle of the view.
    const auto screen = [&camera](const MapLatLng& position) {
        return (WebMercator::project(position) - camera.centre) * WebMercator::scale(camera.zoom)
            + QPointF(kView.width() / 2.0, kView.height() / 2.0);
    };
    const QPointF a = screen(southWest);
    const QPointF b = screen(northEast);
    for (const QPointF& p : { a, b }) {
        QVERIFY(p.x() >= 40 - 1e-6 && p.x() <= kView.width() - 40 + 1e-6);
        QVERIFY(p.y() >= 40 - 1e-6 && p.y() <= kView.height() - 40 + 1e-6);
    }
    // The tighter side touches its padding: the zoom is not rounded down.
    QVERIFY(std::abs(a.y() - (kView.height() - 40)) < 1e-6 || std::abs(b.x() - (kView.width() - 40)) < 1e-6);
    QVERIFY(camera.zoom != std::floor(camera.zoom));
}

void TestDesktopGoogleMapView::scalesTheDashesToWholeRepeats_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("dash");
    QTest::addColumn<double>("gap");
    // A repeat is 2 of dash and 8 of gap, 10 in all; 100 holds ten of them unchanged.
    QTest::newRow("exact") << 100.0 << 2.0 << 8.0;
    // 25 holds two whole repeats, so each is stretched to 12.5, a factor of 1.25 on dash and gap
    // alike.
    QTest::newRow("stretched") << 25.0 << 2.5 << 10.0;
    QTest::newRow("shorter than one") << 5.0 << 2.0 << 8.0;
    // The count is rounded down: 1.99 repeats become one of 19.9, and the dash grows to 3.98.
    QTest::newRow("almost two") << 19.9 << 3.98 << 15.92;
}

void TestDesktopGoogleMapView::scalesTheDashesToWholeRepeats()
{
    QFETCH(double, length);
    QFETCH(double, dash);
    QFETCH(double, gap);
    const auto [d, g] = WebMercator::dashPattern(length);
    QVERIFY2(std::abs(d - dash) < 1e-9 && std::abs(g - gap) < 1e-9,
        qPrintable(QStringLiteral("%1 %2").arg(d).arg(g)));
    if (length >= 10) {
        const double repeats = length / (d + g);
        QVERIFY(std::abs(repeats - std::round(repeats)) < 1e-9);
    }
}

void TestDesktopGoogleMapView::markerPositionsChanged_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::addColumn<QList<DesktopMapMarker>>("before");
    QTest::addColumn<QList<DesktopMapMarker>>("after");
    QTest::addColumn<bool>("changed");
    const QList<DesktopMapMarker> two { marker("a", 1, 2), marker("b", 3, 4) };
    QTest::newRow("same") << two << two << false;
    QTest::newRow("one more") << two << (two + QList { marker("c", 5, 6) }) << true;
    QTest::newRow("one fewer") << two << QList { marker("a", 1, 2) } << true;
    QTest::newRow("id replaced") << two << QList { marker("a", 1, 2), marker("z", 3, 4) } << true;
    QTest::newRow("moved latitude") << two << QList { marker("a", 1, 2), marker("b", 3.0001, 4) } << true;
    QTest::newRow("moved longitude") << two << QList { marker("a", 1, 2.5), marker("b", 3, 4) } << true;
    // Markers are matched by id, so their order in the list has no effect.
    QTest::newRow("reordered") << two << QList { marker("b", 3, 4), marker("a", 1, 2) } << false;
    // NaN equals nothing, itself included, so a marker with such a latitude counts as moved even
    // against the same list.
    QTest::newRow("NaN both") << QList { marker("a", nan, 2) } << QList { marker("a", nan, 2) } << true;
    DesktopMapMarker bigger = marker("b", 3, 4);
    bigger.width = 96;
    bigger.view = [](QWidget* parent) { return new QWidget(parent); };
    // Width and view can differ without a change, which keeps the camera still when a marker is
    // merely restyled.
    QTest::newRow("view and size only") << two << QList { marker("a", 1, 2), bigger } << false;
    QTest::newRow("both empty") << QList<DesktopMapMarker> {} << QList<DesktopMapMarker> {} << false;
}

void TestDesktopGoogleMapView::markerPositionsChanged()
{
    QFETCH(QList<DesktopMapMarker>, before);
    QFETCH(QList<DesktopMapMarker>, after);
    QFETCH(bool, changed);
    QCOMPARE(DesktopGoogleMapView::markerPositionsChanged(before, after), changed);
}

void TestDesktopGoogleMapView::showsASpinnerThenTilesOfTheSession()
{
    GoogleFixture f;
    f.http.reply("POST", kCreate, 200, sessionReply(QStringLiteral("S1")), {}, 100);
    f.http.setFallback([](const HttpRequest&) {
        return Outcome<HttpReply>(HttpReply { 200, {}, pngTile() });
    });
    auto map = f.makeMap();
    // The clock has not moved since the map was made, so the session reply is still outstanding
    // and the spinner is up.
    QVERIFY(map->findChild<QWidget*>(QStringLiteral("map_spinner"))->isVisible());
    QVERIFY(!map->isReady());
    f.pump(50);
    QVERIFY(map->isReady());
    QVERIFY(!map->findChild<QWidget*>(QStringLiteral("map_spinner"))->isVisible());
    // Painting is what asks for tiles, so a grab has to come before the pump that brings them in.
    map->grab();
    f.pump();
    const QString tilePrefix = kBase + QStringLiteral("/v1/2dtiles/16/");
    QVERIFY(f.requestsTo(tilePrefix) > 0);
    for (const HttpRequest& request : f.http.requests()) {
        if (!request.url.toString().startsWith(tilePrefix))
            continue;
        QVERIFY(request.url.query().contains(QStringLiteral("session=S1")));
        QCOMPARE(request.header("User-Agent"), GoogleMapTileSource::userAgent());
        QVERIFY(request.header("User-Agent").startsWith("ZentavoMapRenderer/"));
    }
    QVERIFY(map->tileCache().count() > 0);
    QCOMPARE(
        map->findChild<QLabel*>(QStringLiteral("map_attribution"))->text(), QStringLiteral("Google Maps"));
}

void TestDesktopGoogleMapView::aFailedSessionShowsTheErrorViewAndRetryAsksAgain()
{
    GoogleFixture f;
    f.http.reply("POST", kCreate, 403, QByteArray());
    auto map = f.makeMap();
    // Five rounds of 2 seconds; a second request within them would show in the count below.
    f.pump(2000);
    QWidget* error = map->findChild<QWidget*>(QStringLiteral("map_error"));
    QVERIFY(error->isVisible());
    const int asked = f.requestsTo(kCreate.toString());
    QCOMPARE(asked, 1);
    f.pump(60'000);
    // Not tried again by itself.
    QCOMPARE(f.requestsTo(kCreate.toString()), asked);
    auto* retry = map->findChild<QWidget*>(QStringLiteral("page_qr_code::retry_btn"));
    QVERIFY(retry);
    QTest::mouseClick(retry, Qt::LeftButton, {}, retry->rect().center());
    f.pump(2000);
    QCOMPARE(f.requestsTo(kCreate.toString()), asked + 1);

    // Without a key nothing can be asked: the error view shows at once.
    GoogleFixture keyless { QString() };
    auto second = keyless.makeMap();
    keyless.pump();
    QVERIFY(second->findChild<QWidget*>(QStringLiteral("map_error"))->isVisible());
}

void TestDesktopGoogleMapView::anExpiredTileRenewsTheSession()
{
    GoogleFixture f;
    int sessions = 0;
    f.http.respond("POST", kCreate, [&sessions](const HttpRequest&) {
        // The tokens count up, S1 then S2, so the tile replies below can tell the first session
        // from the second.
        ++sessions;
        return Outcome<HttpReply>(HttpReply { 200, {}, sessionReply(QStringLiteral("S%1").arg(sessions)) });
    });
    f.http.setFallback([](const HttpRequest& request) {
        const bool expired = request.url.query().contains(QStringLiteral("session=S1"));
        return Outcome<HttpReply>(HttpReply { expired ? 401 : 200, {}, expired ? QByteArray() : pngTile() });
    });
    auto map = f.makeMap();
    f.pump();
    QVERIFY(map->isReady());
    map->grab();
    f.pump();
    // Several tiles of the view fail together, yet they lead to one renewal: two sessions in all,
    // not one for each failed tile.
    QCOMPARE(sessions, 2);
    QVERIFY(map->isReady());
    // A further paint gives the map the chance to ask for its tiles under S2.
    map->grab();
    f.pump();
    QVERIFY(map->tileCache().count() > 0);
}

void TestDesktopGoogleMapView::anotherTileFailureLeavesTheTileEmpty()
{
    GoogleFixture f;
    f.http.reply("POST", kCreate, 200, sessionReply(QStringLiteral("S1")));
    f.http.setFallback([](const HttpRequest&) { return Outcome<HttpReply>(HttpReply { 404, {}, {} }); });
    auto map = f.makeMap();
    f.pump();
    map->grab();
    f.pump();
    const int tiles = f.requestsTo(kBase + QStringLiteral("/v1/2dtiles/"));
    QVERIFY(tiles > 0);
    // Unlike 401, a 404 leaves the session alone: there is still one session request, the map
    // stays ready and nothing enters the cache.
    QCOMPARE(f.requestsTo(kCreate.toString()), 1);
    QVERIFY(map->isReady());
    QCOMPARE(map->tileCache().count(), 0);
    // A failed tile is not asked for again at the next frame.
    map->grab();
    f.pump();
    QCOMPARE(f.requestsTo(kBase + QStringLiteral("/v1/2dtiles/")), tiles);
}

void TestDesktopGoogleMapView::drawnTilesNeedNoRequest()
{
    // Column 32768 is the middle of the 65536 columns at level 16, so the tile's left edge lies on
    // longitude 0.
    const QImage tile = DrawnMapTileSource::paintTile(MapTileKey { 16, 32768, 21000 });
    QCOMPARE(tile.size(), QSize(256, 256));
    const QRgb ground = KitPalette::mapGround;
    int drawn = 0;
    // Every second pixel each way makes 16384 samples; more than 50 must differ from the ground
    // colour, so a blank tile fails.
    for (int y = 0; y < 256; y += 2)
        for (int x = 0; x < 256; x += 2)
            drawn += tile.pixel(x, y) != ground ? 1 : 0;
    QVERIFY(drawn > 50);

    // Comes before the map, so that the fade runs on this clock and can be carried through by the
    // advance below.
    ClockedPreferences clocked(kNow);
    auto map = drawnMap();
    QVERIFY(map->isReady());
    QVERIFY(map->findChild<QLabel*>(QStringLiteral("map_attribution"))->isHidden());
    map->grab();
    QVERIFY(map->tileCache().count() > 0);
    clocked.clock.advance(DesktopGoogleMapView::fadeInMs);
    // The first grab brought the tiles in; this second one is taken after the fade time has
    // passed, when they can be seen.
    const QImage shown = map->grab().toImage();
    int lines = 0;
    for (int x = 0; x < shown.width(); ++x)
        lines += shown.pixel(x, shown.height() / 3) != ground ? 1 : 0;
    QVERIFY(lines > 0);
}

void TestDesktopGoogleMapView::framesTheMarkers()
{
    auto map = drawnMap();
    // None: the camera stays on the centre at zoom 16, and the button does nothing.
    QSignalSpy fits(map.get(), &DesktopGoogleMapView::cameraFitted);
    map->setMarkers({});
    QCOMPARE(map->cameraZoom(), 16.0);
    QVERIFY(std::abs(map->cameraCenter().latitude - 51.5) < 1e-9);
    QTest::mouseClick(map->findChild<QAbstractButton*>(QStringLiteral("map_my_location")), Qt::LeftButton);
    QCOMPARE(fits.count(), 0);

    // One position, or several equal ones: centred at zoom 15.
    map->setMarkers({ marker("a", 48.85, 2.35), marker("b", 48.85, 2.35) });
    // Equal positions make a box without size, which sets no limit to the zoom, so a fixed 15 is
    // used.
    QCOMPARE(map->cameraZoom(), 15.0);
    QVERIFY(std::abs(map->cameraCenter().latitude - 48.85) < 1e-9);

    // Two positions: both inside the padding.
    map->setMarkers({ marker("a", 48.85, 2.35), marker("b", 48.80, 2.45) });
    for (const char* id : { "a", "b" }) {
        const DesktopMapMarker& m = map->markers().at(id == QStringLiteral("a") ? 0 : 1);
        const QPointF at = map->screenPoint(MapLatLng { m.latitude, m.longitude });
        QVERIFY(at.x() >= 40 - 0.01 && at.x() <= kView.width() - 40 + 0.01);
        QVERIFY(at.y() >= 40 - 0.01 && at.y() <= kView.height() - 40 + 0.01);
    }
    QVERIFY(map->markerWidget(QStringLiteral("a")));
}

void TestDesktopGoogleMapView::refitsOnlyWhenPositionsChange()
{
    auto map = drawnMap();
    map->setMarkers({ marker("a", 48.85, 2.35) });
    // Starts after the first setMarkers(), so a fit made by that call is not counted.
    QSignalSpy fits(map.get(), &DesktopGoogleMapView::cameraFitted);
    map->moveCamera(MapLatLng { 10, 10 }, 5);
    DesktopMapMarker restyled = marker("a", 48.85, 2.35);
    restyled.width = 96;
    map->setMarkers({ restyled });
    QCOMPARE(fits.count(), 0);
    QCOMPARE(map->cameraZoom(), 5.0);
    map->setMarkers({ marker("a", 48.86, 2.35) });
    QCOMPARE(fits.count(), 1);
    QCOMPARE(map->cameraZoom(), 15.0);

    // A map that keeps its camera while the markers change is framed by its button only.
    auto kept = drawnMap(false);
    kept->setMarkers({ marker("a", 48.85, 2.35) });
    QSignalSpy keptFits(kept.get(), &DesktopGoogleMapView::cameraFitted);
    kept->setMarkers({ marker("a", 40.0, 3.0), marker("b", 41.0, 4.0) });
    QCOMPARE(keptFits.count(), 0);
    QTest::mouseClick(kept->findChild<QAbstractButton*>(QStringLiteral("map_my_location")), Qt::LeftButton);
    QCOMPARE(keptFits.count(), 1);
}

void TestDesktopGoogleMapView::theWheelZoomsAboutThePointer()
{
    auto map = drawnMap();
    // Lies off the middle at (400, 165), so a zoom about the centre would carry the position away
    // from the pointer.
    const QPointF pointer(600, 100);
    const MapLatLng under = map->positionAt(pointer);
    // Qt reports 120 for one notch of a usual wheel, so 240 is two notches; they raise the zoom
    // from 16 to 17, half a level each.
    QWheelEvent wheel(pointer, map->mapToGlobal(pointer), QPoint(), QPoint(0, 240), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(map.get(), &wheel);
    QCOMPARE(map->cameraZoom(), 17.0);
    const QPointF after = map->screenPoint(under);
    QVERIFY(std::abs(after.x() - pointer.x()) < 1e-6 && std::abs(after.y() - pointer.y()) < 1e-6);

    // A drag moves the map with the pointer.
    const MapLatLng centre = map->cameraCenter();
    QTest::mousePress(map.get(), Qt::LeftButton, {}, QPoint(400, 160));
    QTest::mouseMove(map.get(), QPoint(430, 160));
    QTest::mouseMove(map.get(), QPoint(460, 160));
    QTest::mouseRelease(map.get(), Qt::LeftButton, {}, QPoint(460, 160));
    // The pointer went 60 pixels to the right and took the map along, so the centre now shows
    // ground further west.
    QVERIFY(map->cameraCenter().longitude < centre.longitude);
}

void TestDesktopGoogleMapView::panningDrawsTheLinesWhereAFreshMapDoes_data()
{
    QTest::addColumn<QPoint>("shift");
    QTest::newRow("within the line layer's margin") << QPoint(37, -21);
    QTest::newRow("beyond it") << QPoint(-700, 300);
}

void TestDesktopGoogleMapView::panningDrawsTheLinesWhereAFreshMapDoes()
{
    QFETCH(QPoint, shift);
    QList<MapLatLng> points;
    // The line winds outward, swinging up to about 0.012 degrees of longitude or some 550 pixels
    // at zoom 16, so parts of it are in view after either shift.
    for (int i = 0; i < 400; ++i)
        points.append(
            MapLatLng { 51.5 + 0.00002 * i * std::sin(i * 0.05), -0.12 + 0.00003 * i * std::cos(i * 0.04) });
    const QList<DesktopMapPolyline> lines { DesktopMapPolyline {
        .id = QStringLiteral("seg_0"), .points = points, .color = 0xff2563ebu, .width = 4 } };
    const auto render = [](DesktopGoogleMapView& map) {
        QImage image(map.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        map.render(&image);
        return image;
    };
    auto panned = drawnMap(false);
    panned->setPolylines(lines);
    // Draws the lines once at the old place, so the later picture shows what a move makes of lines
    // already drawn.
    static_cast<void>(render(*panned));
    // The position now shift pixels from the middle becomes the new centre at the same zoom, so
    // the picture moves by that many pixels.
    const MapLatLng target = panned->positionAt(QPointF(kView.width() / 2.0, kView.height() / 2.0) + shift);
    panned->moveCamera(target, panned->cameraZoom());

    auto fresh = std::make_unique<DesktopGoogleMapView>(DesktopGoogleMapView::Params {
        .center = target,
        .zoom = panned->cameraZoom(),
        .tileSource = std::make_unique<DrawnMapTileSource>(),
        .fitOnMarkerChange = false,
    });
    fresh->resize(kView);
    fresh->show();
    fresh->setPolylines(lines);

    const QImage a = render(*panned);
    const QImage b = render(*fresh);
    QCOMPARE(a.size(), b.size());
    // Where the line is drawn (blue well over red), in either picture; the tiles under it may
    // still be fading in on the fresh map.
    int differing = 0;
    int lined = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            // The line colour has blue 235 and red 37, a difference of 198; the lower threshold of
            // 60 also takes in pixels where the line is partly blended with the ground.
            const bool inA = qBlue(a.pixel(x, y)) > qRed(a.pixel(x, y)) + 60;
            const bool inB = qBlue(b.pixel(x, y)) > qRed(b.pixel(x, y)) + 60;
            lined += inB ? 1 : 0;
            differing += inA != inB ? 1 : 0;
        }
    }
    QVERIFY2(lined > 200, qPrintable(QString::number(lined)));
    // Fewer than one in twenty may differ: with 1000 line pixels in the fresh picture, at most 49.
    QVERIFY2(differing < lined / 20, qPrintable(QStringLiteral("%1 of %2").arg(differing).arg(lined)));
}

void TestDesktopGoogleMapView::aGroundTapIsReported()
{
    auto map = drawnMap();
    int tapped = 0;
    DesktopMapMarker tappable = marker("a", 51.5, -0.12);
    tappable.onTap = [&tapped] { ++tapped; };
    // A single marker is centred, so its face is in the middle of the view and the click at (20,
    // 20) below falls on bare ground.
    map->setMarkers({ tappable });
    QSignalSpy ground(map.get(), &DesktopGoogleMapView::tapped);
    QWidget* face = map->markerWidget(QStringLiteral("a"));
    QTest::mouseClick(face, Qt::LeftButton, {}, face->rect().center());
    QCOMPARE(tapped, 1);
    // A tap taken by a marker must not be reported as a tap on the ground as well.
    QCOMPARE(ground.count(), 0);
    QTest::mouseClick(map.get(), Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(ground.count(), 1);
}

QTEST_MAIN(TestDesktopGoogleMapView)
#include "test_desktop_google_map_view.moc"
