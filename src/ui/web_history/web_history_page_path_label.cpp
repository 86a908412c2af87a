#include "ui/web_history/web_history_page_path_label.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>

namespace zentavo {

WebHistoryPagePathLabel::WebHistoryPagePathLabel(const QString& path, QString url, QWidget* parent)
    : ElidedLabel(path, parent)
    , url_(std::move(url))
{
    setToolTip(url_);
}

void WebHistoryPagePathLabel::mousePressEvent(QMouseEvent* event)
{
    // The events' own times tell a hold from a tap; no timer runs for it.
    if (event->button() == Qt::LeftButton)
        pressedAt_ = event->timestamp();
    ElidedLabel::mousePressEvent(event);
}

void WebHistoryPagePathLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && pressedAt_
        && event->timestamp() >= *pressedAt_ + quint64(longPressMs)) {
        QGuiApplication::clipboard()->setText(url_);
        Q_EMIT copied(url_);
    }
    pressedAt_.reset();
    ElidedLabel::mouseReleaseEvent(event);
}

} // namespace zentavo

#include "moc_web_history_page_path_label.cpp"
