#pragma once

#include "foundation/timer_handle.h"

#include <QRasterWindow>
#include <QString>

namespace zentavo {

// The host's own notification, for a desktop that shows none (no session bus, or no
// notification service on it): a small frameless window at the top right of the primary
// screen, over every other window and never taking the focus, that shows the title and the
// text for shownMs and then hides; a click hides it at once. A newer notice replaces the one
// shown. Drawn in the system's tooltip colours.
class NoticeWindow : public QRasterWindow {
    Q_OBJECT
public:
    static constexpr qint64 shownMs = 8000;
    static constexpr int width = 360;
    static constexpr int margin = 16;
    static constexpr int padding = 14;

    NoticeWindow();

    void showNotice(const QString& title, const QString& body);
    const QString& title() const { return title_; }
    const QString& body() const { return body_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRect titleRect() const;
    QRect bodyRect() const;

    QString title_;
    QString body_;
    TimerHandle hideTimer_;
};

} // namespace zentavo
