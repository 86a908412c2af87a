/*
 * Finds automation elements by test id, waits for them to show, and clicks on them with
 * synthesized mouse events. The wait is a coroutine that looks, pauses on the clock and looks
 * again; its timeout and cancellation come back as Error values, not as exceptions. A tap takes
 * the entry such a wait yields and sends its events synchronously.
 */
#include "ui/automation/step_tester.h"

#include "cloud/clock_delay.h"
#include "foundation/clock_source.h"
#include "ui/automation/test_cancel_token.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace zentavo {

namespace {

void sendMouse(QObject* receiver, QEvent::Type type, const QPointF& local, const QPointF& global,
    Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, local, local, global, button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(receiver, &event);
}

} // namespace

StepTester::StepTester(LogLine log)
    : log_(std::move(log))
{
}

std::optional<AutomationRegistry::Entry> StepTester::findShown(const QString& id)
{
    for (const AutomationRegistry::Entry& entry : AutomationRegistry::instance().findAll(id)) {
        if (entry.widget && entry.widget->isVisible())
            return entry;
    }
    return std::nullopt;
}

QString StepTester::timeoutText(const QString& id)
{
    return QStringLiteral("Exception: testableId: [") + id + QStringLiteral("] -- Timeout exceeded.");
}

QCoro::Task<Outcome<AutomationRegistry::Entry>> StepTester::waitFor(
    QString id, qint64 timeoutMs, TestCancelToken& cancel) const
{
    // A negative timeout counts as zero, and even then the element is looked for once.
    const qint64 deadline = ClockSource::instance().nowMs() + std::max<qint64>(0, timeoutMs);
    while (true) {
        // Looked at before the registry, so a cancelled run gets no element even if one is
        // showing.
        if (cancel.isCancelled())
            co_return Error(cancelledCode, cancelledText);
        if (std::optional<AutomationRegistry::Entry> entry = findShown(id))
            co_return *entry;
        const qint64 now = ClockSource::instance().nowMs();
        if (now >= deadline)
            co_return Error(timeoutCode, timeoutText(id));
        // The last pause is cut to the time left: with 30 ms to go it lasts 30, not 100, and one
        // more look follows before the timeout is reported.
        co_await ClockDelay { std::min(pollMs, deadline - now) };
    }
}

void StepTester::tap(const AutomationRegistry::Entry& entry)
{
    QPointer<QWidget> widget = entry.widget;
    if (!widget)
        return;
    QWidget* window = widget->window();
    const QPoint inWindow = widget->mapTo(window, widget->rect().center());
    const QPointF global = window->mapToGlobal(QPointF(inWindow));
    // Through the window, as the platform delivers a click: it reaches whatever lies at that
    // point (a popup over the element gets it), with the press's grab kept for the release.
    QObject* receiver = window->windowHandle();
    QPointF local = inWindow;
    // Without a native window the child under the point is found here, and the position is
    // translated into its coordinates.
    if (!receiver) {
        QWidget* hit = window->childAt(inWindow);
        receiver = hit ? hit : window;
        local = hit ? QPointF(hit->mapFrom(window, inWindow)) : QPointF(inWindow);
    }
    // A handler may delete the receiver during an event, so the guard is tested before the next
    // one is sent.
    QPointer<QObject> guard(receiver);
    sendMouse(receiver, QEvent::MouseMove, local, global, Qt::NoButton, Qt::NoButton);
    if (guard)
        sendMouse(receiver, QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton);
    if (guard)
        sendMouse(receiver, QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton);
}

void StepTester::log(const QString& line) const
{
    if (log_)
        log_(line);
}

} // namespace zentavo
