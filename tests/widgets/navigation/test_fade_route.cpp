#include "support/foundation/fake_clock.h"
#include "widgets/navigation/fade_route.h"
#include "widgets/navigation/navigator.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace zentavo;

namespace {

// A white window holding a navigator whose one route shows a red page with a button.
struct FadeFixture {
    FakeClock clock;
    QWidget window;
    Navigator* navigator = nullptr;
    QWidget* page = nullptr;
    QPushButton* button = nullptr;

    FadeFixture()
    {
        QPalette white = window.palette();
        white.setColor(QPalette::Window, Qt::white);
        window.setPalette(white);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator([this](const RouteSettings& settings) -> std::unique_ptr<PageRoute> {
            return std::make_unique<FadeRoute>(settings.name, [this]() -> std::unique_ptr<QWidget> {
                auto made = std::make_unique<QWidget>();
                made->setAutoFillBackground(true);
                QPalette red = made->palette();
                red.setColor(QPalette::Window, Qt::red);
                made->setPalette(red);
                button = new QPushButton(QStringLiteral("Go"), made.get());
                button->setGeometry(10, 10, 80, 30);
                page = made.get();
                return made;
            });
        });
        layout->addWidget(navigator);
        window.resize(200, 120);
        navigator->pushNamed(QStringLiteral("/page"));
        window.show();
        QCoreApplication::processEvents();
    }

    // The window's colour at a point of the page, as painted now.
    QColor shown(QPoint at = QPoint(150, 100)) { return window.grab().toImage().pixelColor(at); }
};

} // namespace

class TestFadeRoute : public QObject {
    Q_OBJECT

private slots:
    void thePageRisesFromItsBackground();
    void clicksReachThePageWhileItFades();
    void partsMadeDuringTheFadeFadeToo();
    void nothingUnderTheVeilIsPaintedBeforeTheFirstStep();
};

void TestFadeRoute::thePageRisesFromItsBackground()
{
    FadeFixture f;
    QCOMPARE(f.shown(), QColor(Qt::white));
    f.clock.advance(FadeRoute::transitionMs / 2);
    const QColor half = f.shown();
    QCOMPARE(half.red(), 255);
    QVERIFY2(half.green() > 60 && half.green() < 200, qPrintable(half.name()));
    QCOMPARE(half.green(), half.blue());
    f.clock.advance(FadeRoute::transitionMs);
    QCOMPARE(f.shown(), QColor(Qt::red));
    QVERIFY(!FadeRoute::pageOpacity(f.page));
}

void TestFadeRoute::clicksReachThePageWhileItFades()
{
    FadeFixture f;
    f.clock.advance(FadeRoute::transitionMs / 3);
    QSignalSpy clicked(f.button, &QPushButton::clicked);
    const QPoint centre = f.button->mapTo(&f.window, f.button->rect().center());
    QCOMPARE(f.window.childAt(centre), f.button);
    QTest::mouseClick(f.window.windowHandle(), Qt::LeftButton, {}, centre);
    QCOMPARE(clicked.count(), 1);
}

void TestFadeRoute::partsMadeDuringTheFadeFadeToo()
{
    FadeFixture f;
    f.clock.advance(FadeRoute::transitionMs / 2);
    auto* later = new QWidget(f.page);
    later->setAutoFillBackground(true);
    QPalette blue = later->palette();
    blue.setColor(QPalette::Window, Qt::blue);
    later->setPalette(blue);
    later->setGeometry(100, 60, 60, 40);
    later->show();
    const QColor half = f.shown(QPoint(130, 80));
    QVERIFY2(half.blue() == 255 && half.red() > 60 && half.red() < 200, qPrintable(half.name()));
    f.clock.advance(FadeRoute::transitionMs);
    QCOMPARE(f.shown(QPoint(130, 80)), QColor(Qt::blue));
}

void TestFadeRoute::nothingUnderTheVeilIsPaintedBeforeTheFirstStep()
{
    // Counts the paints the page's button gets.
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    };
    FadeFixture f;
    PaintCount count;
    f.button->installEventFilter(&count);
    f.window.grab();
    QCOMPARE(count.paints, 0);
    f.clock.advance(FadeRoute::transitionMs / 3);
    f.window.grab();
    QVERIFY(count.paints > 0);
}

QTEST_MAIN(TestFadeRoute)
#include "test_fade_route.moc"
