/*
 * Lays a transparent child over the view and drives it with one animation from construction on.
 * Each animation value is stored as the progress and triggers a repaint, which derives the band's
 * place and opacity from it. The end callback hides and deletes the widget.
 */
#include "widgets/images/highlight_shine.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace zentavo {

HighlightShine::HighlightShine(QWidget* view, qint64 durationMs, int cornerRadius, QColor colour)
    : QWidget(view)
    , cornerRadius_(cornerRadius)
    , colour_(colour)
    , animation_(
          this, durationMs,
          [this](double v) {
              progress_ = v;
              update();
          },
          [this] {
              // Deletion is deferred because this callback is run by animation_, a member that a
              // direct delete would destroy during its own call.
              hide();
              deleteLater();
          })
{
    setObjectName(QStringLiteral("highlight_shine"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(view->rect());
    // Qt does not resize a child along with its parent, so the view's resize events are watched.
    view->installEventFilter(this);
    raise();
    animation_.start();
}

double HighlightShine::bandCentre(double v)
{
    // Gives -1.5 at v = 0, 4.5 at 0.35 and 10.5 from 0.7 on.
    return 12.0 * std::clamp(v / 0.7, 0.0, 1.0) - 1.5;
}

double HighlightShine::bandOpacity(double v)
{
    return 1.0 - std::clamp((v - 0.7) / 0.3, 0.0, 1.0);
}

void HighlightShine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(rect(), cornerRadius_, cornerRadius_);
    painter.setClipPath(clip);
    painter.setOpacity(bandOpacity(progress_));
    const double c = bandCentre(progress_);
    // Maps -1 to 0, 0 to the middle and +1 to the full width.
    const auto x = [this](double position) { return (position + 1.0) / 2.0 * width(); };
    QLinearGradient band(QPointF(x(c - 0.4), 0), QPointF(x(c + 0.4), height()));
    QColor clear = colour_;
    clear.setAlpha(0);
    band.setColorAt(0, clear);
    band.setColorAt(0.5, colour_);
    band.setColorAt(1, clear);
    painter.fillRect(rect(), band);
}

bool HighlightShine::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

} // namespace zentavo

#include "moc_highlight_shine.cpp"
