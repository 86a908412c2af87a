#pragma once

#include "widgets/layout/dashed_line_painter.h"

#include <QWidget>

namespace zentavo {

// A vertical dashed line: a strip 2 px wide, as high as its parent lets it be (the connector
// behind the places of a location history). It repaints only when a value of its painter
// changed.
class DashedLine : public QWidget {
    Q_OBJECT

public:
    static constexpr int stripWidth = 2;

    explicit DashedLine(DashedLinePainter painter = {}, QWidget* parent = nullptr);

    const DashedLinePainter& painter() const { return painter_; }
    void setPainter(const DashedLinePainter& painter);
    // Repaints asked for by a change of the painter.
    int repaintRequests() const { return repaintRequests_; }

    QSize sizeHint() const override { return QSize(stripWidth, 0); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DashedLinePainter painter_;
    int repaintRequests_ = 0;
};

} // namespace zentavo
