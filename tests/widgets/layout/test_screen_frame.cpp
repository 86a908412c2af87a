/*
 * Plays short scripts of requests to a ScreenFrame and checks which view is up at the end. A table
 * row gives a string of step letters and the expected state; apply() turns the letters into calls
 * on the frame, and one test body checks the state, what is visible and who owns the widgets
 * handed over. Two further tests look at the spinner and at how the frame follows the size of its
 * screen. The window must be shown before visibility is read, since a widget in a hidden window
 * does not count as visible.
 */
#include "widgets/layout/screen_frame.h"

#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/waiting/spinner_widget.h"

#include <QTest>

using namespace zentavo;

namespace {

// What a screen asks of its frame, one letter a step: l loading, c content, e empty,
// r error (its message marked up, to be shown as it stands).
const QString markedUpError = QStringLiteral("<b>No</b> connection");

void apply(ScreenFrame& frame, QChar step, QWidget* content, QWidget* empty)
{
    switch (step.toLatin1()) {
    case 'l':
        frame.showLoading();
        break;
    case 'c':
        frame.showContent(content);
        break;
    case 'e':
        frame.showEmpty(empty);
        break;
    case 'r':
        frame.showError(markedUpError);
        break;
    default:
        QFAIL("an unknown step");
    }
}

} // namespace

// Lets the state travel through QVariant, which addColumn and QFETCH rely on; the macro has to
// stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(ScreenFrame::State)

class TestScreenFrame : public QObject {
    Q_OBJECT

private slots:
    void showsTheStateLastAskedFor_data();
    void showsTheStateLastAskedFor();
    void loadsWithTheKitSpinnerInItsMiddle();
    void fillsTheScreenItIsMadeFor();
};

void TestScreenFrame::showsTheStateLastAskedFor_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<ScreenFrame::State>("state");

    QTest::newRow("loading when new") << QString() << ScreenFrame::State::loading;
    QTest::newRow("content once loaded") << "c" << ScreenFrame::State::content;
    QTest::newRow("loading again over the content") << "cl" << ScreenFrame::State::loading;
    QTest::newRow("the same content shown again") << "clc" << ScreenFrame::State::content;
    QTest::newRow("empty") << "e" << ScreenFrame::State::empty;
    QTest::newRow("empty, then content") << "ec" << ScreenFrame::State::content;
    QTest::newRow("error") << "r" << ScreenFrame::State::error;
    QTest::newRow("error, loading, error again") << "rlr" << ScreenFrame::State::error;
    QTest::newRow("content after an error") << "rc" << ScreenFrame::State::content;
    QTest::newRow("empty after content") << "cce" << ScreenFrame::State::empty;
}

void TestScreenFrame::showsTheStateLastAskedFor()
{
    QFETCH(QString, steps);
    QFETCH(ScreenFrame::State, state);

    QWidget screen;
    ScreenFrame* frame = ScreenFrame::filling(&screen);
    auto* content = new QWidget;
    auto* empty = new QWidget;
    // An empty script leaves the loop unrun, so the first row checks the frame as it was made.
    for (const QChar step : steps)
        apply(*frame, step, content, empty);
    screen.resize(300, 200);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));

    QCOMPARE(frame->state(), state);
    QCOMPARE(frame->showsContent(), state == ScreenFrame::State::content);
    QCOMPARE(frame->spinner()->isVisible(), state == ScreenFrame::State::loading);
    QCOMPARE(content->isVisible(), state == ScreenFrame::State::content);
    QCOMPARE(empty->isVisible(), state == ScreenFrame::State::empty);
    if (state == ScreenFrame::State::content) {
        QCOMPARE(frame->current(), content);
        QCOMPARE(content->geometry(), frame->rect());
    }
    // Whatever was given stays the frame's, given once however often it is shown.
    if (steps.contains(QLatin1Char('c')))
        QCOMPARE(content->parentWidget(), frame);
    // The empty view is looked for as a descendant, so it may sit deeper in the frame than a
    // direct child.
    if (steps.contains(QLatin1Char('e')))
        QVERIFY(frame->isAncestorOf(empty));
    if (state == ScreenFrame::State::error) {
        QVERIFY(frame->errorLabel()->isVisible());
        QCOMPARE(frame->errorLabel()->objectName(), QStringLiteral("screen_frame_error"));
        QCOMPARE(frame->errorLabel()->text(), markedUpError);
        QCOMPARE(frame->errorLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(frame->errorLabel()->palette().color(QPalette::WindowText),
            KitPalette::color(KitPalette::errorRed));
    }
    // errorLabel() is null until an error has been asked for; a script such as "rc" is left out
    // because it has asked for one.
    if (!steps.contains(QLatin1Char('r')))
        QVERIFY(!frame->errorLabel());
    // What was never given is still the test's own.
    for (QWidget* each : { content, empty }) {
        // In the row "c" the empty view has no parent and is deleted here, while the content
        // belongs to the frame and goes with it.
        if (!each->parent())
            delete each;
    }
}

void TestScreenFrame::loadsWithTheKitSpinnerInItsMiddle()
{
    ScreenFrame frame;
    frame.resize(400, 300);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));

    SpinnerWidget* spinner = frame.spinner();
    QCOMPARE(spinner->colour(), KitPalette::color(KitPalette::brandBlue));
    QCOMPARE(spinner->size(), QSize(ScreenFrame::spinnerSize, ScreenFrame::spinnerSize));
    QVERIFY(spinner->isTurning());
    const QPoint middle = spinner->mapTo(&frame, spinner->rect().center());
    // rect().center() rounds down, so a spinner 40 wide at x 180 would have its centre at 199,
    // against 200 for the frame; one pixel of slack allows for this.
    QVERIFY(qAbs(middle.x() - frame.width() / 2) <= 1);
    QVERIFY(qAbs(middle.y() - frame.height() / 2) <= 1);

    // The spinner pointer is used after the switch, so the frame has to keep the spinner and
    // merely stop it.
    frame.showContent(new QWidget);
    QVERIFY(!spinner->isTurning());
}

void TestScreenFrame::fillsTheScreenItIsMadeFor()
{
    QWidget screen;
    ScreenFrame* frame = ScreenFrame::filling(&screen);
    screen.resize(320, 240);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));

    QCOMPARE(frame->geometry(), screen.rect());
}

QTEST_MAIN(TestScreenFrame)
#include "test_screen_frame.moc"
