#pragma once

#include <QColor>
#include <QLineF>
#include <QSizeF>

class QPainter;

namespace zentavo {

// One 45-degree stroke, width 2, rising to the right, centred and as tall as the area.
class DiagonalCrossPainter {
public:
    explicit DiagonalCrossPainter(QColor colour);

    static QLineF strokeFor(const QSizeF& size);
    void paint(QPainter& painter, const QSizeF& size) const;
    // Repainting is needed only when the colour changes.
    bool shouldRepaint(const DiagonalCrossPainter& old) const { return old.colour_ != colour_; }

private:
    QColor colour_;
};

} // namespace zentavo
