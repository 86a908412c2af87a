#include "foundation/argument_error.h"
#include "foundation/error.h"
#include "support/foundation/gate.h"
#include "widgets/maps/marker_image_load_exception.h"
#include "widgets/maps/marker_render_skipped_exception.h"
#include "widgets/maps/widget_marker_renderer.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

using namespace zentavo;

namespace {

// Paints its left half red and leaves the rest untouched.
class HalfRed : public QWidget {
public:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width() / 2, height()), Qt::red);
    }
};

struct Finished {
    std::optional<MarkerIcon> icon;
    QString error;
    QString argumentName;
    bool skipped = false;
    bool imageFailed = false;
    bool done = false;
};

QCoro::Task<void> capture(
    QCoro::Task<MarkerIcon> render, std::shared_ptr<Finished> into, QList<int>* order, int id)
{
    try {
        into->icon = co_await std::move(render);
    } catch (const ArgumentError& error) {
        into->argumentName = error.argumentName();
        into->error = error.message();
    } catch (const MarkerRenderSkippedException& error) {
        into->skipped = true;
        into->error = error.message();
    } catch (const MarkerImageLoadException& error) {
        into->imageFailed = true;
        into->error = error.message();
    } catch (const Exception& error) {
        into->error = error.message();
    }
    into->done = true;
    if (order != nullptr)
        order->append(id);
}

MarkerImageDependency waitingOn(
    Gate& gate, const QString& source, std::optional<Error> failure = std::nullopt, int* calls = nullptr)
{
    return MarkerImageDependency { source, [&gate, failure, calls]() -> QCoro::Task<Outcome<void>> {
                                      if (calls != nullptr)
                                          ++*calls;
                                      co_await gate.passage();
                                      if (failure)
                                          co_return *failure;
                                      co_return Outcome<void>::success();
                                  } };
}

} // namespace

class TestWidgetMarkerRenderer : public QObject {
    Q_OBJECT

private:
    std::optional<Qt::ApplicationState> state_ = Qt::ApplicationActive;
    QWidget context_;

    WidgetMarkerRenderer renderer()
    {
        return WidgetMarkerRenderer([this] { return state_; });
    }

    std::shared_ptr<Finished> start(QSizeF size, QList<MarkerImageDependency> dependencies = {},
        QList<int>* order = nullptr, int id = 0, QWidget* context = nullptr)
    {
        auto finished = std::make_shared<Finished>();
        [[maybe_unused]] auto watcher
            = capture(renderer().toBitmapDescriptor(std::make_unique<HalfRed>(),
                          context ? context : &context_, size, std::move(dependencies)),
                finished, order, id);
        return finished;
    }

private Q_SLOTS:
    void init()
    {
        state_ = Qt::ApplicationActive;
        QTRY_VERIFY(!WidgetMarkerRenderer::isRendering());
    }

    void drawsWidgetAtItsLogicalSize()
    {
        const auto finished = start(QSizeF(40, 20));
        QTRY_VERIFY(finished->done);
        QVERIFY2(finished->icon, qPrintable(finished->error));
        const MarkerIcon& icon = *finished->icon;
        QCOMPARE(icon.logicalWidth, 40.0);
        QCOMPARE(icon.logicalHeight, 20.0);
        QCOMPARE(icon.pixelRatio, context_.devicePixelRatioF());
        const QImage image = QImage::fromData(icon.png, "PNG");
        QCOMPARE(image.size(), QSize(qCeil(40 * icon.pixelRatio), qCeil(20 * icon.pixelRatio)));
        QCOMPARE(image.pixelColor(2, 2), QColor(Qt::red));
        QCOMPARE(image.pixelColor(image.width() - 2, 2).alpha(), 0);
        QTRY_VERIFY(!WidgetMarkerRenderer::isRendering());
    }

    void rendersFinishInRequestOrder()
    {
        Gate slowPicture;
        QList<int> order;
        const auto first = start(QSizeF(10, 10), { waitingOn(slowPicture, "avatars/a.png") }, &order, 1);
        const auto second = start(QSizeF(10, 10), {}, &order, 2);
        QVERIFY(WidgetMarkerRenderer::isRendering());
        QVERIFY(!second->done);

        slowPicture.open();
        QCOMPARE(order, QList<int> { 1 });
        QTRY_COMPARE(order, (QList<int> { 1, 2 }));
        QVERIFY(first->icon && second->icon);
        QTRY_VERIFY(!WidgetMarkerRenderer::isRendering());
    }

    void refusedRendersFreeTheGate_data()
    {
        QTest::addColumn<std::optional<Qt::ApplicationState>>("state");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<bool>("skipped");
        QTest::addColumn<QString>("argumentName");
        QTest::newRow("hidden") << std::optional(Qt::ApplicationHidden) << QSizeF(10, 10) << true << "";
        QTest::newRow("suspended") << std::optional(Qt::ApplicationSuspended) << QSizeF(10, 10) << true << "";
        QTest::newRow("state unknown draws")
            << std::optional<Qt::ApplicationState>() << QSizeF(10, 10) << false << "";
        QTest::newRow("width 0") << std::optional(Qt::ApplicationActive) << QSizeF(0, 10) << false
                                 << "logicalSize";
        QTest::newRow("height infinite")
            << std::optional(Qt::ApplicationActive) << QSizeF(10, qInf()) << false << "logicalSize";
    }

    void refusedRendersFreeTheGate()
    {
        QFETCH(std::optional<Qt::ApplicationState>, state);
        QFETCH(QSizeF, size);
        QFETCH(bool, skipped);
        QFETCH(QString, argumentName);
        state_ = state;
        Gate never;
        int loads = 0;
        const auto finished = start(size, { waitingOn(never, "pic", std::nullopt, &loads) });
        if (!skipped && argumentName.isEmpty()) {
            never.open();
            QTRY_VERIFY(finished->icon);
            return;
        }
        QVERIFY(finished->done);
        QCOMPARE(finished->skipped, skipped);
        QCOMPARE(finished->argumentName, argumentName);
        if (skipped)
            QCOMPARE(finished->error,
                QStringLiteral(
                    "MarkerRenderSkippedException: skipped because the app is not in the foreground."));
        else
            QCOMPARE(finished->error, QStringLiteral("width and height must be positive and finite."));
        QCOMPARE(loads, 0);
        QTRY_VERIFY(!WidgetMarkerRenderer::isRendering());

        state_ = Qt::ApplicationActive;
        const auto next = start(QSizeF(5, 5));
        QTRY_VERIFY(next->icon);
    }

    void failedPictureFailsRenderAndFreesGate()
    {
        Gate pictures;
        const auto finished = start(QSizeF(10, 10),
            { waitingOn(pictures, "avatars/ok.png"),
                waitingOn(pictures, "avatars/gone.png",
                    Error(QStringLiteral("not-found"), QStringLiteral("404"))) });
        const auto next = start(QSizeF(10, 10));
        pictures.open();
        QTRY_VERIFY(next->done);
        QVERIFY(finished->imageFailed);
        QVERIFY2(finished->error.startsWith(
                     QStringLiteral("MarkerImageLoadException: avatars/gone.png failed to load: ")),
            qPrintable(finished->error));
        QVERIFY(next->icon);
        QTRY_VERIFY(!WidgetMarkerRenderer::isRendering());
    }

    void contextGoneWhileWaitingFails()
    {
        Gate slowPicture;
        auto doomed = std::make_unique<QWidget>();
        const auto first = start(QSizeF(10, 10), { waitingOn(slowPicture, "pic") });
        const auto second = start(QSizeF(10, 10), {}, nullptr, 0, doomed.get());
        doomed.reset();
        slowPicture.open();
        QVERIFY(first->icon);
        QTRY_VERIFY(second->done);
        QVERIFY(!second->icon);
        QCOMPARE(second->error, QStringLiteral("The calling widget is no longer mounted."));
    }
};

QTEST_MAIN(TestWidgetMarkerRenderer)
#include "test_widget_marker_renderer.moc"
