#include "ui/localisation/localisation_tap_relay.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTextBrowser>

namespace zentavo {

namespace {

// Whether the click selected text or followed a link of the view it landed on.
bool localisationClickKept(QObject* watched, const QPoint& at)
{
    if (auto* label = qobject_cast<QLabel*>(watched))
        return label->hasSelectedText();
    if (auto* browser = qobject_cast<QTextBrowser*>(watched->parent()))
        return browser->textCursor().hasSelection() || !browser->anchorAt(at).isEmpty();
    return false;
}

} // namespace

LocalisationTapRelay::LocalisationTapRelay(QWidget* target, std::function<void()> action)
    : QObject(target)
    , action_(std::move(action))
{
    target->installEventFilter(this);
}

void LocalisationTapRelay::attach(QWidget* target, std::function<void()> action)
{
    if (target && action)
        new LocalisationTapRelay(target, std::move(action));
}

bool LocalisationTapRelay::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        pressed_ = press->button() == Qt::LeftButton;
        pressedAt_ = press->position().toPoint();
    } else if (event->type() == QEvent::MouseButtonRelease && pressed_) {
        pressed_ = false;
        const auto* release = static_cast<QMouseEvent*>(event);
        const QPoint at = release->position().toPoint();
        if (release->button() == Qt::LeftButton
            && (at - pressedAt_).manhattanLength() < QApplication::startDragDistance()) {
            // After the view has handled the release: its selection is final then, and the
            // row's dialog opens over a view that is done with the click.
            QPointer<QObject> target(watched);
            QMetaObject::invokeMethod(
                this,
                [this, target, at] {
                    if (target && !localisationClickKept(target, at))
                        action_();
                },
                Qt::QueuedConnection);
        }
    }
    return false;
}

} // namespace zentavo

#include "moc_localisation_tap_relay.cpp"
