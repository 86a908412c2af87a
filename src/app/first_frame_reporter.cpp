#include "app/first_frame_reporter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace zentavo {

FirstFrameReporter* FirstFrameReporter::installIfAsked(QObject* parent)
{
    if (!qEnvironmentVariableIsSet(environmentName) || !QCoreApplication::instance())
        return nullptr;
    return new FirstFrameReporter(parent);
}

FirstFrameReporter::FirstFrameReporter(QObject* parent)
    : QObject(parent)
{
    clock_.start();
    QCoreApplication::instance()->installEventFilter(this);
}

bool FirstFrameReporter::eventFilter(QObject* watched, QEvent* event)
{
    if (painted_ || event->type() != QEvent::Paint)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !widget->window()->isVisible())
        return false;
    painted_ = true;
    QCoreApplication::instance()->removeEventFilter(this);
    // The frame is on screen once the paint that started it has been flushed, which ends
    // before the next turn of the event loop.
    QTimer::singleShot(0, this, [this] {
        std::fprintf(
            stderr, "zentavo: first frame after %lld ms\n", static_cast<long long>(clock_.elapsed()));
        std::fflush(stderr);
    });
    return false;
}

} // namespace zentavo

#include "moc_first_frame_reporter.cpp"
