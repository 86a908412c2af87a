#pragma once

#include "widgets/theme/kit_animation.h"

#include <QColor>
#include <QWidget>

namespace zentavo {

// A one-shot shine over a view: a diagonal band sweeps across during the first 70 % of the
// run and fades during the rest. It follows its view's size, lets every tap through and
// removes itself at the end.
class HighlightShine : public QWidget {
    Q_OBJECT
public:
    HighlightShine(QWidget* view, qint64 durationMs, int cornerRadius, QColor colour);

    double progress() const { return progress_; }
    // The band's centre at progress v, -1 being the left edge and +1 the right one.
    static double bandCentre(double v);
    static double bandOpacity(double v);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int cornerRadius_;
    QColor colour_;
    double progress_ = 0;
    KitAnimation animation_;
};

} // namespace zentavo
