#include "host/notice_window.h"

#include "foundation/clock_source.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QScreen>

namespace zentavo {

namespace {

constexpr int textFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
constexpr int gap = 4;

QFont titleFont()
{
    QFont font = QGuiApplication::font();
    font.setBold(true);
    return font;
}

} // namespace

NoticeWindow::NoticeWindow()
{
    setFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
}

QRect NoticeWindow::titleRect() const
{
    const int inner = width - 2 * padding;
    const QRect bounds
        = QFontMetrics(titleFont()).boundingRect(QRect(0, 0, inner, 10'000), textFlags, title_);
    return QRect(padding, padding, inner, bounds.height());
}

QRect NoticeWindow::bodyRect() const
{
    const int inner = width - 2 * padding;
    const QRect bounds
        = QFontMetrics(QGuiApplication::font()).boundingRect(QRect(0, 0, inner, 10'000), textFlags, body_);
    return QRect(padding, titleRect().bottom() + 1 + gap, inner, bounds.height());
}

void NoticeWindow::showNotice(const QString& title, const QString& body)
{
    title_ = title;
    body_ = body;
    const int height = bodyRect().bottom() + 1 + padding;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        setGeometry(area.right() + 1 - margin - width, area.top() + margin, width, height);
    } else {
        resize(width, height);
    }
    show();
    raise();
    update();
    hideTimer_ = ClockSource::singleShot(shownMs, this, [this] { hide(); });
}

void NoticeWindow::paintEvent(QPaintEvent*)
{
    const QPalette palette = QGuiApplication::palette();
    QPainter painter(this);
    painter.fillRect(QRect(QPoint(0, 0), size()), palette.color(QPalette::ToolTipBase));
    // The window is opaque: a square border, as the system's own tooltips.
    painter.setPen(palette.color(QPalette::Mid));
    painter.drawRect(QRect(0, 0, size().width() - 1, size().height() - 1));
    painter.setPen(palette.color(QPalette::ToolTipText));
    painter.setFont(titleFont());
    painter.drawText(titleRect(), textFlags, title_);
    painter.setFont(QGuiApplication::font());
    painter.drawText(bodyRect(), textFlags, body_);
}

void NoticeWindow::mousePressEvent(QMouseEvent*)
{
    hideTimer_.cancel();
    hide();
}

} // namespace zentavo

#include "moc_notice_window.cpp"
