// The network pictures' cache: a picture served from memory, and a 4000 x 3000 JPEG decoded
// whole against decoded for a 48 px circle (at a pixel ratio of 1 and of 2).

#include "support/cloud/fake_http_client.h"
#include "support/foundation/fake_clock.h"
#include "widgets/images/http_network_image_source.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <optional>

using namespace zentavo;

namespace {

// Compares serving a picture from the image source's memory with decoding a large JPEG, whole or
// for a small target size. The memory case loads this address once through a fake HTTP client and
// then times repeated loads of it. The decode cases call the static decoder directly on bytes that
// are encoded once per process and shared.
const QString pictureUrl = QStringLiteral("https://pictures.test/photo.jpg");

// A photograph-like JPEG: gradients and shapes, so the encoder has real work to keep.
QByteArray largeJpeg()
{
    // A function-local static, so the costly drawing and encoding happen on the first call only,
    // although the library may run a benchmark function several times.
    static const QByteArray bytes = [] {
        QImage image(4000, 3000, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient gradient(0, 0, 4000, 3000);
        gradient.setColorAt(0, Qt::darkBlue);
        gradient.setColorAt(0.5, Qt::yellow);
        gradient.setColorAt(1, Qt::darkGreen);
        p.fillRect(image.rect(), gradient);
        // The factors scatter the ellipses, and the remainders keep hue and centre in range:
        // number 5 has hue 185, centre (885, 65) and radii 45 and 35.
        for (int i = 0; i < 200; ++i) {
            p.setBrush(QColor::fromHsv((i * 37) % 360, 180, 220));
            p.drawEllipse(QPoint((i * 977) % 4000, (i * 613) % 3000), 40 + i % 90, 30 + i % 70);
        }
        // Drawing is finished before the image is encoded.
        p.end();
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 85);
        return out;
    }();
    return bytes;
}

void BM_MemoryHit(benchmark::State& state)
{
    FakeClock clock;
    FakeHttpClient http;
    QImage small(48, 48, QImage::Format_ARGB32);
    small.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "PNG");
    http.reply("GET", QUrl(pictureUrl), 200, png);
    HttpNetworkImageSource source(http);
    std::optional<bool> first;
    source.load(pictureUrl).then([&first](const Outcome<QImage>& outcome) { first = outcome.ok(); });
    // Lets the first load finish, so that the timed loads find the picture already held.
    QCoreApplication::processEvents();
    // After this error the loop below runs no turns, so a failed load gives no timing.
    if (!first || !*first)
        state.SkipWithError("the picture did not load");
    for (auto _ : state) {
        bool hit = false;
        // The callback writes to a local of this turn, so it must run before the turn ends; no
        // events are handled here.
        source.load(pictureUrl).then([&hit](const Outcome<QImage>& outcome) { hit = outcome.ok(); });
        benchmark::DoNotOptimize(hit);
    }
}

void BM_DecodeWhole(benchmark::State& state)
{
    const QByteArray bytes = largeJpeg();
    for (auto _ : state) {
        // A default QSize is invalid, which here stands for no target size.
        const Outcome<QImage> image = HttpNetworkImageSource::decode(bytes, QSize());
        benchmark::DoNotOptimize(image.ok());
    }
}

void BM_DecodeForCircle(benchmark::State& state)
{
    const QByteArray bytes = largeJpeg();
    // 48 px at ratio 1 and 96 px at ratio 2.
    const int side = int(48 * state.range(0));
    for (auto _ : state) {
        const Outcome<QImage> image = HttpNetworkImageSource::decode(bytes, QSize(side, side));
        benchmark::DoNotOptimize(image.ok());
    }
}

} // namespace

BENCHMARK(BM_MemoryHit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeForCircle)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // Encodes the picture up front, before any benchmark is run.
    largeJpeg();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
