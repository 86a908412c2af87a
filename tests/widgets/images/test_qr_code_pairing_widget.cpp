#include "cloud/function_client.h"
#include "model/device.h"
#include "services/pairing_code_service.h"
#include "support/cloud/fake_http_client.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/wait_until.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/images/cover_picture.h"
#include "widgets/images/qr_code_pairing_widget.h"
#include "widgets/images/qr_matrix.h"
#include "widgets/images/rectangular_progress_painter.h"
#include "widgets/layout/gradient_background.h"
#include "widgets/waiting/spinner_widget.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace zentavo;

namespace {

const QUrl pairingUrl(QStringLiteral("http://functions.test/requestPairing"));
const QByteArray codeWithLink("{\"pairingCode\":\"AB12C\",\"url\":\"https://pair.test/p\"}");

// The pairing service on a fake clock and a scripted backend.
struct Fixture {
    Fixture()
        : functions(http, QUrl(QStringLiteral("http://functions.test")))
    {
        service = std::make_unique<PairingCodeService>(PairingCodeService::Dependencies {
            functions,
            [] { return Device(QStringLiteral("pc-1"), QStringLiteral("KIDS-PC"), Device::Fields {}); },
            [](const QString&) {},
            [](const QString&) {},
        });
    }
    void answer(int status, const QByteArray& body, qint64 delayMs = 0)
    {
        http.clearRoutes();
        http.reply("POST", pairingUrl, status, body, {}, delayMs);
    }
    std::unique_ptr<QrCodePairingWidget> view()
    {
        auto widget = std::make_unique<QrCodePairingWidget>(*service, QrCodePairingWidget::Params {});
        widget->show();
        settle();
        return widget;
    }
    static void settle() { QCoreApplication::processEvents(); }

    FakeClock clock;
    FakeHttpClient http;
    FunctionClient functions;
    std::unique_ptr<PairingCodeService> service;
};

// A line as "x1,y1>x2,y2", rounded to whole pixels' thousandths.
QString describe(const QLineF& line)
{
    const auto n = [](double v) { return QString::number(qRound(v * 1000) / 1000.0); };
    return n(line.x1()) + u',' + n(line.y1()) + u'>' + n(line.x2()) + u',' + n(line.y2());
}

QStringList describe(const QList<QLineF>& lines)
{
    QStringList out;
    for (const QLineF& line : lines)
        out << describe(line);
    return out;
}

// The 7×7 finder pattern with its top left module at (x, y): dark ring, light ring, dark core.
bool isFinderAt(const QrMatrix& m, int x, int y)
{
    for (int dy = 0; dy < 7; ++dy) {
        for (int dx = 0; dx < 7; ++dx) {
            const int ring = std::max(std::abs(dx - 3), std::abs(dy - 3));
            if (m.isDark(x + dx, y + dy) != (ring != 2))
                return false;
        }
    }
    return true;
}

QRgb visible(const QColor& colour)
{
    return colour.rgb();
}

// Qt's pooled threads (by the name Qt gives them), by thread id: sleeping now, and how often
// each has gone to sleep so far. A thread woken for work shows one sleep more once it sleeps
// again; one started for it shows as new.
struct PoolThreads {
    QMap<QString, qint64> sleeps;
    bool allAsleep = true;

    static PoolThreads now()
    {
        PoolThreads threads;
        const QDir tasks(QStringLiteral("/proc/self/task"));
        for (const QString& id : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile name(tasks.filePath(id + QStringLiteral("/comm")));
            if (!name.open(QIODevice::ReadOnly) || name.readAll().trimmed() != "Thread (pooled)")
                continue;
            QFile status(tasks.filePath(id + QStringLiteral("/status")));
            if (!status.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray& line : status.readAll().split('\n')) {
                if (line.startsWith("State:"))
                    threads.allAsleep = threads.allAsleep && line.contains("sleeping");
                if (line.startsWith("voluntary_ctxt_switches:"))
                    threads.sleeps[id] = line.mid(24).trimmed().toLongLong();
            }
        }
        return threads;
    }
    // Whether a pooled thread was started or woken since `before`.
    bool wokenSince(const PoolThreads& before) const
    {
        for (auto it = sleeps.begin(); it != sleeps.end(); ++it) {
            if (!before.sleeps.contains(it.key()) || before.sleeps.value(it.key()) < it.value())
                return true;
        }
        return false;
    }
};

// Collects the regions a widget paints.
struct PaintWatch : QObject {
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// The square where the sign-in form holds it: on the program's gradient background, in a
// scroll area and a page that paint nothing of their own.
struct GradientPage {
    GradientPage(PairingCodeService& service, bool onGradient, QSize size, QPoint at)
        : scroll(new QScrollArea)
        , page(new QWidget)
        , background(scroll)
    {
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(page);
        scroll->viewport()->setAutoFillBackground(false);
        page->setAutoFillBackground(false);
        square = new QrCodePairingWidget(
            service, QrCodePairingWidget::Params { .onGradient = onGradient }, page);
        square->move(at);
        background.resize(size);
        background.show();
    }
    // What the window shows now, as its last repaints left it.
    QImage shown() const
    {
        return background.screen()
            ->grabWindow(background.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // What a whole repaint of the window shows.
    QImage whole() { return background.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QScrollArea* scroll;
    QWidget* page;
    GradientBackground background;
    QrCodePairingWidget* square = nullptr;
};

} // namespace

class TestQrCodePairingWidget : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void matrixHasTheStructureOfAQrCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        QTest::newRow("bare code, version 1") << "AB12C" << 21;
        QTest::newRow("link with code, version 3") << "https://pair.test/p?code=AB12C" << 29;
        QTest::newRow("non-Latin text as UTF-8") << QStringLiteral("Kód čtečky") << 21;
    }
    void matrixHasTheStructureOfAQrCode()
    {
        QFETCH(QString, text);
        QFETCH(int, size);
        const std::optional<QrMatrix> m = QrMatrix::encode(text);
        QVERIFY(m);
        QCOMPARE(m->size(), size);
        QVERIFY(isFinderAt(*m, 0, 0));
        QVERIFY(isFinderAt(*m, size - 7, 0));
        QVERIFY(isFinderAt(*m, 0, size - 7));
        // Separators around the top left finder are light, the timing lines alternate and
        // the module above the bottom left separator is always dark.
        for (int i = 0; i < 8; ++i) {
            QVERIFY(!m->isDark(7, i));
            QVERIFY(!m->isDark(i, 7));
        }
        for (int i = 8; i < size - 8; ++i) {
            QCOMPARE(m->isDark(i, 6), i % 2 == 0);
            QCOMPARE(m->isDark(6, i), i % 2 == 0);
        }
        QVERIFY(m->isDark(8, size - 8));
        // No quiet zone: the image is exactly one pixel per module.
        QCOMPARE(m->image(Qt::white).size(), QSize(size, size));
    }

    void emptyTextHasNoCode() { QVERIFY(!QrMatrix::encode(QString())); }

    void progressBorderLeavesOneLineEndingBottomRight_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<QStringList>("segments");
        QTest::newRow("1: whole outline")
            << 1.0 << QStringList { "142,142>142,2", "142,2>2,2", "2,2>2,142", "2,142>142,142" };
        QTest::newRow("0.8: right side partly gone")
            << 0.8 << QStringList { "142,30>142,2", "142,2>2,2", "2,2>2,142", "2,142>142,142" };
        QTest::newRow("0.5: left and bottom") << 0.5 << QStringList { "2,2>2,142", "2,142>142,142" };
        QTest::newRow("0.1: end of the bottom") << 0.1 << QStringList { "86,142>142,142" };
        QTest::newRow("0: nothing") << 0.0 << QStringList {};
        QTest::newRow("below 0: nothing") << -0.2 << QStringList {};
    }
    void progressBorderLeavesOneLineEndingBottomRight()
    {
        QFETCH(double, progress);
        QFETCH(QStringList, segments);
        RectangularProgressPainter painter;
        painter.progress = progress;
        QCOMPARE(describe(painter.segments(144)), segments);
    }

    // What a tick repaints must hold every pixel the tick changed.
    void changedAreaHoldsEveryChangedPixel_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<bool>("recolour");
        QTest::addColumn<bool>("small");
        QTest::newRow("first second, right side") << 1.0 << 59 / 60.0 << false << true;
        QTest::newRow("over the top right corner") << 46 / 60.0 << 44 / 60.0 << false << true;
        QTest::newRow("along the top") << 40 / 60.0 << 39 / 60.0 << false << true;
        QTest::newRow("over the bottom left corner") << 16 / 60.0 << 14 / 60.0 << false << true;
        QTest::newRow("the last second") << 1 / 60.0 << 0.0 << false << true;
        QTest::newRow("a new code: the whole border back") << 1 / 60.0 << 1.0 << false << false;
        QTest::newRow("a new colour") << 31 / 60.0 << 30 / 60.0 << true << false;
    }
    void changedAreaHoldsEveryChangedPixel()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(bool, recolour);
        QFETCH(bool, small);
        constexpr int side = 144;
        RectangularProgressPainter before;
        before.progress = from;
        RectangularProgressPainter after = before;
        after.progress = to;
        if (recolour)
            after.color = QColor::fromRgba(QrCodePairingWidget::orange);
        const auto draw = [](const RectangularProgressPainter& painter) {
            QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::black);
            QPainter p(&image);
            painter.paint(p, side);
            return image;
        };
        const QImage a = draw(before);
        const QImage b = draw(after);
        const QRect area = after.changedArea(before, side).toAlignedRect();
        int changed = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                if (a.pixel(x, y) == b.pixel(x, y))
                    continue;
                ++changed;
                QVERIFY2(area.contains(x, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        }
        QVERIFY(changed > 0);
        QCOMPARE(area.width() * area.height() < side * side / 4, small);
        QVERIFY(after.changedArea(after, side).isEmpty());
    }

    // The border's reach holds every pixel it paints, and a tick along a side repaints only
    // beyond it, so the tick need not make the outline at all.
    void reachHoldsTheBorderAndNotATicksStretch_data()
    {
        QTest::addColumn<int>("secondsLeft");
        QTest::addColumn<bool>("tickBeyond");
        QTest::newRow("up the right side") << 57 << true;
        QTest::newRow("just round the top right corner") << 44 << false;
        QTest::newRow("along the top") << 40 << true;
        QTest::newRow("down the left side") << 25 << true;
        QTest::newRow("along the bottom") << 7 << true;
        QTest::newRow("the last second") << 1 << true;
        QTest::newRow("none left") << 0 << true;
    }
    void reachHoldsTheBorderAndNotATicksStretch()
    {
        QFETCH(int, secondsLeft);
        QFETCH(bool, tickBeyond);
        constexpr int side = 144;
        RectangularProgressPainter now;
        now.progress = secondsLeft / 60.0;
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            now.paint(p, side);
        }
        QRegion reach;
        for (const QRect& area : now.reach(side))
            reach += area;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                if (qAlpha(image.pixel(x, y)) != 0)
                    QVERIFY2(reach.contains(QPoint(x, y)), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        }
        RectangularProgressPainter before = now;
        before.progress = (secondsLeft + 1) / 60.0;
        QCOMPARE(!reach.intersects(now.changedArea(before, side).toAlignedRect()), tickBeyond);
    }

    // Along a side, one second's repainted stretch and the next lie apart: the window's image,
    // shared with the display, must otherwise wait for the display to read the last one before
    // it is painted again. A stretch that reaches a corner or the round end, or a new colour,
    // may overlap the next: about two ticks around each of the three corners, and the two new
    // colours, at most one tick in five.
    void nextTicksRepaintApartAlongASide_data()
    {
        QTest::addColumn<int>("side");
        QTest::newRow("144 wide") << 144;
        QTest::newRow("200 wide") << 200;
        QTest::newRow("an odd side") << 151;
    }
    void nextTicksRepaintApartAlongASide()
    {
        QFETCH(int, side);
        constexpr int length = PairingCodeService::countdownLength;
        int overlapping = 0;
        QRect last;
        for (int seconds = length; seconds > 0; --seconds) {
            RectangularProgressPainter before;
            before.progress = seconds / double(length);
            before.color = QrCodePairingWidget::progressColour(seconds);
            RectangularProgressPainter after = before;
            after.progress = (seconds - 1) / double(length);
            after.color = QrCodePairingWidget::progressColour(seconds - 1);
            const QRect area = after.changedArea(before, side).toAlignedRect();
            if (area.intersects(last))
                ++overlapping;
            last = area;
        }
        QVERIFY2(overlapping <= length / 5, qPrintable(QString::number(overlapping)));
    }

    // A tick that only shortens the border repaints that stretch, not the code under it.
    void aTickRepaintsOnlyTheBorderItShortens()
    {
        Fixture f;
        f.answer(200, codeWithLink);
        auto view = f.view();
        f.clock.advance(1000);
        f.settle();
        QCOMPARE(view->shown(), QrCodePairingWidget::Shown::code);
        PaintWatch watch;
        view->installEventFilter(&watch);
        f.clock.advance(1000);
        f.settle();
        QTRY_VERIFY(!watch.painted.isEmpty());
        const QRect painted = watch.painted.boundingRect();
        QVERIFY2(painted.width() * painted.height() < 144 * 144 / 4,
            qPrintable(QStringLiteral("%1x%2").arg(painted.width()).arg(painted.height())));
        view->removeEventFilter(&watch);
    }

    // Through a code's countdown on the page, a tick repaints the stretch of the border it
    // took away and nothing of the code: the border lies in the square's outer pixels. And it
    // is one paint of one widget, none of the window's others. A new colour repaints the
    // square and, in the last seconds, the badge paints itself over the code.
    void aTickRepaintsTheBorderAloneInOnePaint()
    {
        Fixture f;
        f.answer(200, codeWithLink);
        GradientPage page(*f.service, true, QSize(400, 500), QPoint(128, 240));
        QVERIFY(QTest::qWaitForWindowExposed(&page.background));
        f.settle();
        QCOMPARE(page.square->shown(), QrCodePairingWidget::Shown::code);
        QTRY_COMPARE(page.shown(), page.whole());
        const QRect code(4, 4, 136, 136);
        struct PaintCount : QObject {
            int paints = 0;
            bool eventFilter(QObject*, QEvent* event) override
            {
                paints += event->type() == QEvent::Paint;
                return false;
            }
        } count;
        PaintWatch square;
        page.square->installEventFilter(&square);
        QList<QWidget*> widgets = page.background.findChildren<QWidget*>();
        widgets.append(&page.background);
        for (QWidget* widget : std::as_const(widgets))
            widget->installEventFilter(&count);
        for (int left = 59; left > QrCodePairingWidget::badgeFromSeconds; --left) {
            square.painted = QRegion();
            count.paints = 0;
            f.clock.advance(1000);
            f.settle();
            QTRY_VERIFY(!square.painted.isEmpty());
            QCOMPARE(page.square->secondsLeft(), left);
            if (QrCodePairingWidget::progressColour(left) != QrCodePairingWidget::progressColour(left + 1))
                continue;
            const QRect painted = square.painted.boundingRect();
            QVERIFY2(!square.painted.intersects(code),
                qPrintable(QStringLiteral("%1 left: %2,%3 %4x%5")
                               .arg(left)
                               .arg(painted.x())
                               .arg(painted.y())
                               .arg(painted.width())
                               .arg(painted.height())));
            QCOMPARE(count.paints, 1);
        }
    }

    // The code's picture is scaled once for each code, as the square's painter would scale the
    // modules: painted one to one, it shows the same pixels.
    void theCodesPictureIsScaledOnceForEachCode()
    {
        Fixture f;
        f.answer(200, codeWithLink);
        auto view = f.view();
        QCOMPARE(view->shown(), QrCodePairingWidget::Shown::code);
        const QImage first = view->codePicture();
        QCOMPARE(first.size(), QSize(136, 136));
        QImage expected(144, 144, QImage::Format_RGB32);
        expected.fill(QColor(20, 60, 160));
        QImage painted = expected;
        {
            QPainter p(&expected);
            p.drawImage(QRect(4, 4, 136, 136), view->matrix()->image(Qt::white));
        }
        {
            QPainter p(&painted);
            p.drawImage(QPoint(4, 4), first);
        }
        QCOMPARE(painted, expected);

        f.clock.advance(1000);
        f.settle();
        view->repaint();
        QCOMPARE(view->codePicture().cacheKey(), first.cacheKey());
        f.answer(200, "{\"pairingCode\":\"XY34Z\",\"url\":\"https://pair.test/q\"}");
        f.clock.advance(60'000);
        QTRY_COMPARE(view->encodedText(), QStringLiteral("https://pair.test/q?code=XY34Z"));
        QVERIFY(view->codePicture().cacheKey() != first.cacheKey());
        QVERIFY(view->codePicture() != first);
    }

    // The square's whole repaint on the page's background (the border's new colour, a new
    // code) stays on the painting thread: waking Qt's painting pool for it was most of what
    // the idle sign-in page cost. A repaint of a whole page may use the pool.
    void aWholeRepaintOfTheSquareLeavesQtsPaintingPoolAsleep_data()
    {
        QTest::addColumn<int>("fromSecond");
        QTest::addColumn<int>("toSecond");
        QTest::addColumn<bool>("wholePage");
        QTest::addColumn<bool>("poolWoken");
        QTest::newRow("the border turns orange") << 29 << 30 << false << false;
        QTest::newRow("the border turns red") << 44 << 45 << false << false;
        QTest::newRow("a new code") << 59 << 61 << false << false;
        QTest::newRow("the whole page repainted") << 29 << 29 << true << true;
    }
    void aWholeRepaintOfTheSquareLeavesQtsPaintingPoolAsleep()
    {
        QFETCH(int, fromSecond);
        QFETCH(int, toSecond);
        QFETCH(bool, wholePage);
        QFETCH(bool, poolWoken);
        Fixture f;
        f.answer(200, codeWithLink);
        // The program's own cover behind the square, as on the sign-in page.
        CoverPicture page;
        page.resize(600, 600);
        auto* view = new QrCodePairingWidget(*f.service, QrCodePairingWidget::Params {}, &page);
        view->move(228, 200);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        f.settle();
        f.clock.advance(fromSecond * 1000);
        f.settle();
        QCOMPARE(view->shown(), QrCodePairingWidget::Shown::code);
        QVERIFY(waitUntil([] { return PoolThreads::now().allAsleep; }, 5000));
        const PoolThreads before = PoolThreads::now();
        PaintWatch watch;
        view->installEventFilter(&watch);
        if (wholePage) {
            page.repaint();
        } else {
            f.clock.advance((toSecond - fromSecond) * 1000);
            f.settle();
        }
        QVERIFY(waitUntil(
            [&] {
                return watch.painted.boundingRect().size() == QSize(144, 144 + 28)
                    || watch.painted.boundingRect().size() == QSize(144, 144);
            },
            5000));
        view->removeEventFilter(&watch);
        QVERIFY(waitUntil([] { return PoolThreads::now().allAsleep; }, 5000));
        QCOMPARE(PoolThreads::now().wokenSince(before), poolWoken);
    }

    // Painted band by band, the square shows what one paint of the code and the border does.
    void theSquarePaintsTheCodeAndBorderAsOnePaintWould_data()
    {
        QTest::addColumn<int>("elapsedSeconds");
        QTest::newRow("fresh code, white") << 0;
        QTest::newRow("orange, two sides left") << 30;
        QTest::newRow("red, around a corner") << 47;
        // The moving end in the sides' taller bands, and the round end alone at the bottom.
        QTest::newRow("the right side's end in a band") << 5;
        QTest::newRow("the right side's end higher up") << 9;
        QTest::newRow("the left side's end lower down") << 40;
        QTest::newRow("the bottom alone") << 52;
    }
    void theSquarePaintsTheCodeAndBorderAsOnePaintWould()
    {
        QFETCH(int, elapsedSeconds);
        Fixture f;
        f.answer(200, codeWithLink);
        auto view = f.view();
        f.clock.advance(elapsedSeconds * 1000);
        f.settle();
        QCOMPARE(view->shown(), QrCodePairingWidget::Shown::code);
        const QColor ground(20, 60, 160);
        QPalette palette = view->palette();
        palette.setColor(QPalette::Window, ground);
        view->setPalette(palette);
        view->setAutoFillBackground(true);
        const QImage shown = view->grab().toImage().copy(0, 0, 144, 144);
        QImage expected(shown.size(), shown.format());
        expected.fill(ground);
        {
            QPainter p(&expected);
            p.drawImage(QRect(4, 4, 136, 136), view->matrix()->image(Qt::white));
            view->progressPainter().paint(p, 144);
        }
        QCOMPARE(shown, expected);
    }

    // Lying on the gradient, the square paints the gradient under itself: a repaint of it
    // (a tick, the border's new colour, a new code) paints none of the widgets beneath.
    void onTheGradientARepaintOfTheSquarePaintsNothingBeneath_data()
    {
        QTest::addColumn<int>("fromSecond");
        QTest::addColumn<int>("toSecond");
        QTest::newRow("a tick") << 10 << 11;
        QTest::newRow("the border turns orange") << 29 << 30;
        QTest::newRow("a new code") << 59 << 61;
    }
    void onTheGradientARepaintOfTheSquarePaintsNothingBeneath()
    {
        QFETCH(int, fromSecond);
        QFETCH(int, toSecond);
        Fixture f;
        f.answer(200, codeWithLink);
        GradientPage shown(*f.service, true, QSize(400, 500), QPoint(128, 240));
        QVERIFY(QTest::qWaitForWindowExposed(&shown.background));
        f.settle();
        f.clock.advance(fromSecond * 1000);
        f.settle();
        QCOMPARE(shown.square->shown(), QrCodePairingWidget::Shown::code);
        PaintWatch square;
        PaintWatch beneath;
        shown.square->installEventFilter(&square);
        for (QWidget* widget : { static_cast<QWidget*>(&shown.background),
                 static_cast<QWidget*>(shown.scroll), shown.scroll->viewport(), shown.page })
            widget->installEventFilter(&beneath);
        f.clock.advance((toSecond - fromSecond) * 1000);
        f.settle();
        QTRY_VERIFY(!square.painted.isEmpty());
        QCOMPARE(beneath.painted, QRegion());
    }

    // Painted by the square or by the widgets beneath, the gradient under it is the same to
    // the pixel: through a code's whole countdown, its badge and the next code, under the
    // background's dots too.
    void onTheGradientTheSquareShowsWhatTheBackgroundWould_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::newRow("down the page") << QPoint(128, 240);
        QTest::newRow("under the dot field") << QPoint(240, 30);
    }
    void onTheGradientTheSquareShowsWhatTheBackgroundWould()
    {
        QFETCH(QPoint, at);
        Fixture f;
        f.answer(200, codeWithLink);
        GradientPage beneath(*f.service, false, QSize(400, 500), at);
        GradientPage itself(*f.service, true, QSize(400, 500), at);
        QVERIFY(QTest::qWaitForWindowExposed(&beneath.background));
        QVERIFY(QTest::qWaitForWindowExposed(&itself.background));
        f.settle();
        QCOMPARE(itself.square->shown(), QrCodePairingWidget::Shown::code);
        f.answer(200, "{\"pairingCode\":\"XY34Z\",\"url\":\"https://pair.test/q\"}");
        for (int second = 0; second <= 62; ++second) {
            QTRY_COMPARE(beneath.shown(), beneath.whole());
            QTRY_COMPARE(itself.shown(), itself.whole());
            QCOMPARE(itself.shown(), beneath.shown());
            f.clock.advance(1000);
            f.settle();
        }
        QCOMPARE(itself.square->encodedText(), QStringLiteral("https://pair.test/q?code=XY34Z"));
    }

    // Repainted tick by tick, only where the border changed, the square shows what a whole
    // repaint of it shows: through a code's countdown, its badge and the next code.
    void tickByTickTheSquareShowsWhatAWholeRepaintShows()
    {
        Fixture f;
        f.answer(200, codeWithLink);
        GradientPage page(*f.service, true, QSize(400, 500), QPoint(128, 240));
        QVERIFY(QTest::qWaitForWindowExposed(&page.background));
        f.settle();
        QCOMPARE(page.square->shown(), QrCodePairingWidget::Shown::code);
        f.answer(200, "{\"pairingCode\":\"XY34Z\",\"url\":\"https://pair.test/q\"}");
        for (int second = 0; second <= 62; ++second) {
            QTRY_COMPARE(page.shown(), page.whole());
            f.clock.advance(1000);
            f.settle();
        }
        QCOMPARE(page.square->encodedText(), QStringLiteral("https://pair.test/q?code=XY34Z"));
    }

    void spinnerUntilTheCodeArrivesThenTheLink()
    {
        Fixture f;
        f.answer(200, codeWithLink, 1000);
        auto view = f.view();
        QCOMPARE(view->shown(), QrCodePairingWidget::Shown::spinner);
        QVERIFY(view->findChild<SpinnerWidget*>(QStringLiteral("qr_code_spinner"))->isVisible());
        QVERIFY(!view->matrix());
        QVERIFY(!view->findChild<QLabel*>(QStringLiteral("qr_code_text"))->isVisible());
        f.clock.advance(1000);
        f.settle();
        QCOMPARE(view->shown(), QrCodePairingWidget::Shown::code);
        QVERIFY(!view->findChild<SpinnerWidget*>(QStringLiteral("qr_code_spinner"))->isVisible());
        QCOMPARE(view->encodedText(), QStringLiteral("https://pair.test/p?code=AB12C"));
        QCOMPARE(view->matrix()->size(), 29);
        // The code to type on another PC stands under the square.
        auto* text = view->findChild<QLabel*>(QStringLiteral("qr_code_text"));
        QVERIFY(text && text->isVisible());
        QCOMPARE(text->text(), QStringLiteral("AB12C"));
        view->grab().save(QStringLiteral("/tmp/dlg/qr_code.png"));
    }

    void withoutALinkTheBareCodeIsEncoded()
    {
        Fixture f;
        f.answer(200, "{\"pairingCode\":\"AB12C\"}");
        auto view = f.view();
        QCOMPARE(view->encodedText(), QStringLiteral("AB12C"));
        QCOMPARE(view->matrix()->size(), 21);
    }

    void borderAndBadgeFollowTheCountdown_data()
    {
        QTest::addColumn<int>("elapsedSeconds");
        QTest::addColumn<int>("segments");
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<QString>("badge");
        QTest::newRow("fresh code: whole and white") << 0 << 4 << QRgb(0xFFFFFFFF) << "";
        QTest::newRow("31 left: still white") << 29 << 3 << QRgb(0xFFFFFFFF) << "";
        QTest::newRow("30 left: orange") << 30 << 2 << QRgb(QrCodePairingWidget::orange) << "";
        QTest::newRow("16 left: orange") << 44 << 2 << QRgb(QrCodePairingWidget::orange) << "";
        QTest::newRow("15 left: red") << 45 << 1 << QRgb(QrCodePairingWidget::red) << "";
        QTest::newRow("6 left: no badge") << 54 << 1 << QRgb(QrCodePairingWidget::red) << "";
        QTest::newRow("5 left: badge 5") << 55 << 1 << QRgb(QrCodePairingWidget::red) << "5";
        QTest::newRow("1 left: badge 1") << 59 << 1 << QRgb(QrCodePairingWidget::red) << "1";
    }
    void borderAndBadgeFollowTheCountdown()
    {
        QFETCH(int, elapsedSeconds);
        QFETCH(int, segments);
        QFETCH(QRgb, colour);
        QFETCH(QString, badge);
        Fixture f;
        f.answer(200, codeWithLink);
        auto view = f.view();
        f.clock.advance(elapsedSeconds * 1000);
        f.settle();
        QCOMPARE(view->secondsLeft(), 60 - elapsedSeconds);
        const RectangularProgressPainter border = view->progressPainter();
        QCOMPARE(border.segments(144).size(), segments);
        QCOMPARE(visible(border.color), QColor::fromRgba(colour).rgb());
        QVERIFY(qAbs(border.color.alphaF() - 0.3f) < 0.001f);
        auto* label = view->findChild<QLabel*>(QStringLiteral("qr_code_seconds_badge"));
        QCOMPARE(label->isVisible(), !badge.isEmpty());
        if (!badge.isEmpty()) {
            QCOMPARE(label->text(), badge);
            // 4 in from the bottom right corner.
            QCOMPARE(label->geometry().right(), 144 - 4 - 1);
            QCOMPARE(label->geometry().bottom(), 144 - 4 - 1);
        }
    }

    void retryAfterAFailureShowsTheSpinnerThenTheAnswer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("codeAfter");
        QTest::newRow("new code") << 200 << true;
        QTest::newRow("failure again") << 500 << false;
    }
    void retryAfterAFailureShowsTheSpinnerThenTheAnswer()
    {
        QFETCH(int, status);
        QFETCH(bool, codeAfter);
        const auto after = codeAfter ? QrCodePairingWidget::Shown::code : QrCodePairingWidget::Shown::failure;
        Fixture f;
        f.answer(500, "{}");
        auto view = f.view();
        QCOMPARE(view->shown(), QrCodePairingWidget::Shown::failure);
        QVERIFY(!view->matrix());
        view->grab().save(QStringLiteral("/tmp/dlg/qr_code_failure.png"));
        auto* retry = view->findChild<ProgressButton*>(QStringLiteral("page_qr_code::retry_btn"));
        QVERIFY(retry && retry->isVisible());
        // 120 wide, or as wide as its label needs.
        QCOMPARE(retry->size(), QSize(std::max(120, retry->sizeHint().width()), 36));
        f.answer(status, codeWithLink, 1000);
        QTest::mouseClick(retry, Qt::LeftButton);
        QCOMPARE(view->shown(), QrCodePairingWidget::Shown::spinner);
        QVERIFY(!retry->isVisible());
        f.clock.advance(1000);
        f.settle();
        QCOMPARE(view->shown(), after);
        QCOMPARE(f.http.requests().size(), 2);
    }

    void twoViewsShareOneCodeAndClosingOneKeepsTheOther()
    {
        Fixture f;
        f.answer(200, codeWithLink);
        auto first = f.view();
        auto second = f.view();
        QCOMPARE(f.http.requests().size(), 1);
        QCOMPARE(f.service->subscriberCount(), 2);
        QCOMPARE(second->encodedText(), first->encodedText());
        f.clock.advance(10'000);
        QCOMPARE(first->secondsLeft(), 50);
        QCOMPARE(second->secondsLeft(), 50);
        first.reset();
        f.clock.advance(1000);
        QCOMPARE(second->secondsLeft(), 49);
        QCOMPARE(second->shown(), QrCodePairingWidget::Shown::code);
        second.reset();
        QCOMPARE(f.service->subscriberCount(), 0);
        QVERIFY(!f.service->pairingCode());
        QCOMPARE(f.clock.pendingTimers(), 0);
    }

    void aViewNotYetShownAsksForNothing()
    {
        Fixture f;
        f.answer(200, codeWithLink);
        QrCodePairingWidget view(*f.service, {});
        f.settle();
        QCOMPARE(f.service->subscriberCount(), 0);
        QVERIFY(f.http.requests().isEmpty());
        QCOMPARE(view.shown(), QrCodePairingWidget::Shown::spinner);
    }
};

QTEST_MAIN(TestQrCodePairingWidget)
#include "test_qr_code_pairing_widget.moc"
