#include "host/blank_cover_window.h"

#include <QPainter>
#include <QScreen>

namespace zentavo {

BlankCoverWindow::BlankCoverWindow(QScreen* screen)
{
    setScreen(screen);
    setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setGeometry(screen->geometry());
}

void BlankCoverWindow::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(QRect(QPoint(0, 0), size()), Qt::black);
}

} // namespace zentavo

#include "moc_blank_cover_window.cpp"
