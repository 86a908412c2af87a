#include "widgets/platform/after_first_frame.h"

#include "foundation/clock_source.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace zentavo {

void AfterFirstFrame::run(QWidget& window, std::function<void()> work)
{
    new AfterFirstFrame(window, std::move(work));
}

AfterFirstFrame::AfterFirstFrame(QWidget& window, std::function<void()> work)
    : QObject(&window)
    , window_(window)
    , work_(std::move(work))
{
    // A window on screen has shown its first frame.
    if (!window_.isVisible() || window_.testAttribute(Qt::WA_Mapped)) {
        finishSoon();
        return;
    }
    QCoreApplication::instance()->installEventFilter(this);
    latest_ = ClockSource::singleShot(latestMs, this, [this] { finishSoon(); });
}

bool AfterFirstFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint || finishing_)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() == &window_)
        finishSoon();
    return false;
}

void AfterFirstFrame::finishSoon()
{
    if (finishing_)
        return;
    finishing_ = true;
    QCoreApplication::instance()->removeEventFilter(this);
    latest_.cancel();
    // After a paint: the frame is flushed to the screen before the next turn. Behind whatever
    // else is posted by then (what the frame itself started goes first).
    QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::LowEventPriority);
}

bool AfterFirstFrame::event(QEvent* event)
{
    if (event->type() != QEvent::User)
        return QObject::event(event);
    finish();
    return true;
}

void AfterFirstFrame::finish()
{
    const std::function<void()> work = std::move(work_);
    deleteLater();
    if (work)
        work();
}

} // namespace zentavo

#include "moc_after_first_frame.cpp"
