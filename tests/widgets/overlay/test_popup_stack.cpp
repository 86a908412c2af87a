#include "support/foundation/fake_clock.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/dismissible_toast.h"
#include "widgets/overlay/overlay_host.h"
#include "widgets/overlay/popup_stack_manager.h"
#include "widgets/overlay/toast_presenter.h"
#include "widgets/overlay/widget_extension.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::WidgetTestWindow;

namespace {
QLabel* content(const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName(text);
    label->setFixedSize(200, 100);
    return label;
}
} // namespace

class TestPopupStack : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void contentIsCentredAtTheSizeItTakes_data()
    {
        QTest::addColumn<int>("fixedWidth");
        QTest::addColumn<int>("minimumHeight");
        QTest::newRow("its hint") << 0 << 0;
        QTest::newRow("a fixed width beyond its hint") << 380 << 0;
        QTest::newRow("a minimum height beyond its hint") << 0 << 260;
    }
    void contentIsCentredAtTheSizeItTakes()
    {
        QFETCH(int, fixedWidth);
        QFETCH(int, minimumHeight);
        FakeClock clock;
        WidgetTestWindow w;
        auto* body = new QLabel(QStringLiteral("body"));
        if (fixedWidth > 0)
            body->setFixedWidth(fixedWidth);
        if (minimumHeight > 0)
            body->setMinimumHeight(minimumHeight);
        BlurredPopup* popup = WidgetExtension::openPopup(w.window(), body);
        WidgetTestWindow::settle();
        const QPoint offset = body->geometry().center() - popup->rect().center();
        QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
            qPrintable(QStringLiteral("off by %1, %2").arg(offset.x()).arg(offset.y())));
        popup->finish();
        WidgetTestWindow::settle();
    }

    void stackedPopupsShareBlurAndDimming()
    {
        FakeClock clock;
        WidgetTestWindow w;
        BlurredPopup* first = WidgetExtension::openPopup(w.window(), content(QStringLiteral("first")));
        WidgetTestWindow::settle();
        QCOMPARE(first->blurShown(), 5.0);
        QCOMPARE(first->opacityShown(), 0.4);

        clock.advance(3);
        BlurredPopup* second = WidgetExtension::openPopup(w.window(), content(QStringLiteral("second")));
        // Before the turn ends the lower popup still shows its old strength.
        QCOMPARE(first->blurShown(), 5.0);
        WidgetTestWindow::settle();
        for (BlurredPopup* popup : { first, second }) {
            QVERIFY(qFuzzyCompare(popup->blurShown(), 5.0 / 1.4));
            QVERIFY(qFuzzyCompare(popup->opacityShown(), 0.2));
        }

        second->finish();
        WidgetTestWindow::settle();
        QCOMPARE(first->blurShown(), 5.0);
        QCOMPARE(first->opacityShown(), 0.4);
        first->finish();
        WidgetTestWindow::settle();
        QVERIFY(PopupStackManager::instance().ids().isEmpty());
    }

    void strengthsFollowTheCount()
    {
        PopupStackManager& stack = PopupStackManager::instance();
        FakeClock clock;
        QCOMPARE(stack.getBlurIntensity(), 0.0);
        QCOMPARE(stack.getOverlayOpacity(), 0.0);
        const qint64 a = stack.push();
        const qint64 b = stack.push();
        const qint64 c = stack.push();
        QVERIFY(qFuzzyCompare(stack.getBlurIntensity(), 5.0 / 2.1));
        QVERIFY(qFuzzyCompare(stack.getOverlayOpacity(), 0.4 / 3));
        stack.pop(a);
        stack.pop(b);
        stack.pop(c);
        WidgetTestWindow::settle();
    }

    void twoPopupsInOneMillisecondShareAnId()
    {
        FakeClock clock(1'700'000'000'123);
        PopupStackManager& stack = PopupStackManager::instance();
        const qint64 a = stack.push();
        const qint64 b = stack.push();
        QCOMPARE(a, b);
        QCOMPARE(a, 1'700'000'000'123);
        stack.pop(a);
        QCOMPARE(stack.ids(), QList<qint64> { b });
        QCOMPARE(stack.getOverlayOpacity(), 0.4);
        stack.pop(b);
        QVERIFY(stack.ids().isEmpty());
        WidgetTestWindow::settle();
    }

    void changesInOneTurnGiveOnePass()
    {
        FakeClock clock;
        PopupStackManager& stack = PopupStackManager::instance();
        int calls = 0;
        const quint64 token = stack.addListener([&calls] { ++calls; });
        const int before = stack.passes();
        const qint64 id = stack.push();
        stack.pop(id);
        const qint64 again = stack.push();
        QCOMPARE(calls, 0);
        WidgetTestWindow::settle();
        QCOMPARE(stack.passes(), before + 1);
        QCOMPARE(calls, 1);
        stack.pop(again);
        WidgetTestWindow::settle();
        QCOMPARE(calls, 2);
        stack.removeListener(token);
    }

    void toastShowsAboveAnOpenPopup()
    {
        FakeClock clock;
        WidgetTestWindow w;
        BlurredPopup* popup = WidgetExtension::openPopup(w.window(), content(QStringLiteral("dialog")));
        DismissibleToast* toast = ToastPresenter::showTopStyledToast({ .text = QStringLiteral("Saved") });
        QVERIFY(toast);
        WidgetTestWindow::settle();
        const QPoint middle = toast->geometry().center();
        QWidget* hit = w.window()->childAt(middle);
        QVERIFY(hit == toast || toast->isAncestorOf(hit));
        // A later popup still stays under the toast.
        BlurredPopup* second = WidgetExtension::openPopup(w.window(), content(QStringLiteral("second")));
        hit = w.window()->childAt(middle);
        QVERIFY(hit == toast || toast->isAncestorOf(hit));
        second->finish();
        popup->finish();
        WidgetTestWindow::settle();
    }

    void lowerLayersGetNoInput()
    {
        FakeClock clock;
        WidgetTestWindow w;
        auto* layout = new QVBoxLayout(w.page());
        auto* button = new QPushButton(QStringLiteral("Page action"));
        auto* field = new QLineEdit;
        layout->addWidget(button);
        layout->addWidget(field);
        int clicks = 0;
        connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
        WidgetTestWindow::settle();

        auto* popupButton = new QPushButton(QStringLiteral("In popup"));
        int popupClicks = 0;
        connect(popupButton, &QPushButton::clicked, [&popupClicks] { ++popupClicks; });
        BlurredPopup* popup = WidgetExtension::openPopup(w.window(), popupButton);
        WidgetTestWindow::settle();

        WidgetTestWindow::click(button);
        QTest::keyClicks(field, QStringLiteral("typed"));
        QCOMPARE(clicks, 0);
        QCOMPARE(field->text(), QString());
        WidgetTestWindow::click(popupButton);
        QCOMPARE(popupClicks, 1);
        // A tap on the barrier does not close this popup.
        WidgetTestWindow::click(popup, QPoint(5, 5));
        QVERIFY(!popup->isFinished());

        popup->finish();
        WidgetTestWindow::settle();
        WidgetTestWindow::click(button);
        QCOMPARE(clicks, 1);
    }

    void dismissiblePopupClosesOnBarrierAndEscape()
    {
        FakeClock clock;
        WidgetTestWindow w;
        std::optional<std::optional<QVariant>> result;
        auto task = WidgetExtension::showInPopup(
            w.window(), content(QStringLiteral("menu")), { .barrierDismissible = true })
                        .then([&result](std::optional<QVariant> r) { result = r; });
        WidgetTestWindow::settle();
        BlurredPopup* popup = BlurredPopup::enclosing(w.find<QLabel>(QStringLiteral("menu")));
        QVERIFY(popup);
        WidgetTestWindow::click(popup, QPoint(5, 5));
        QTRY_VERIFY(result.has_value());
        QCOMPARE(*result, std::optional<QVariant>());

        BlurredPopup* second = WidgetExtension::openPopup(
            w.window(), content(QStringLiteral("other")), { .barrierDismissible = true });
        WidgetTestWindow::settle();
        QTest::keyClick(second, Qt::Key_Escape);
        QVERIFY(second->isFinished());
        WidgetTestWindow::settle();
    }

    // Escape closes the top popup with no result, as its close control does, wherever the
    // keyboard focus was left: in a field of the popup, on the page below it, or nowhere.
    void escapeClosesThePopupWhereverTheFocusIs_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("a field in the popup") << QStringLiteral("popup_field");
        QTest::newRow("the page below") << QStringLiteral("page_field");
        QTest::newRow("nothing") << QString();
    }
    void escapeClosesThePopupWhereverTheFocusIs()
    {
        QFETCH(QString, focus);
        FakeClock clock;
        WidgetTestWindow w;
        auto* pageField = new QLineEdit(w.page());
        pageField->setObjectName(QStringLiteral("page_field"));
        pageField->show();
        auto* body = new QWidget;
        auto* field = new QLineEdit(body);
        field->setObjectName(QStringLiteral("popup_field"));
        (new QVBoxLayout(body))->addWidget(field);
        std::optional<std::optional<QVariant>> result;
        auto task = WidgetExtension::showInPopup(w.window(), body).then([&result](std::optional<QVariant> r) {
            result = r;
        });
        WidgetTestWindow::settle();
        if (focus.isEmpty()) {
            if (QWidget* focused = QApplication::focusWidget())
                focused->clearFocus();
        } else {
            w.window()->findChild<QWidget*>(focus)->setFocus();
        }
        QTest::keyClick(w.window()->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(result.has_value());
        QCOMPARE(*result, std::optional<QVariant>());
        QVERIFY(w.host()->popups().isEmpty());
        // Nothing below the popup took the key.
        QCOMPARE(pageField->text(), QString());
    }

    // Stacked popups close one Escape at a time, the top one first; a card that only its owner
    // removes stays.
    void escapeClosesTheTopPopupOnlyAndSparesACardItsOwnerRemoves()
    {
        FakeClock clock;
        WidgetTestWindow w;
        QPointer<BlurredPopup> note = WidgetExtension::openPopup(
            w.window(), content(QStringLiteral("note")), { .escapeCloses = false });
        QPointer<BlurredPopup> below
            = WidgetExtension::openPopup(w.window(), content(QStringLiteral("below")));
        QPointer<BlurredPopup> top = WidgetExtension::openPopup(w.window(), content(QStringLiteral("top")));
        WidgetTestWindow::settle();
        QTest::keyClick(w.window()->windowHandle(), Qt::Key_Escape);
        WidgetTestWindow::settle();
        QVERIFY(!top);
        QVERIFY(below && !below->isFinished());
        QTest::keyClick(w.window()->windowHandle(), Qt::Key_Escape);
        WidgetTestWindow::settle();
        QVERIFY(!below);
        QTest::keyClick(w.window()->windowHandle(), Qt::Key_Escape);
        WidgetTestWindow::settle();
        QVERIFY(note && !note->isFinished());
        QCOMPARE(w.host()->topPopup(), note.data());
        note->finish();
        WidgetTestWindow::settle();
    }

    void showInPopupCompletesWithTheResult()
    {
        FakeClock clock;
        WidgetTestWindow w;
        QLabel* label = content(QStringLiteral("question"));
        std::optional<std::optional<QVariant>> result;
        auto task
            = WidgetExtension::showInPopup(w.window(), label).then([&result](std::optional<QVariant> r) {
                  result = r;
              });
        WidgetTestWindow::settle();
        QVERIFY(!result);
        QVERIFY(BlurredPopup::close(label, QVariant(42)));
        QTRY_VERIFY(result.has_value());
        QCOMPARE(result->value().toInt(), 42);
        QVERIFY(!BlurredPopup::close(w.page()));
    }
};

QTEST_MAIN(TestPopupStack)
#include "test_popup_stack.moc"
