#pragma once

#include "foundation/timestamp.h"
#include "ui/modes/day_band_layout.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QRect>
#include <QWidget>

#include <optional>

namespace zentavo {

// A mode's day on a child's modes card, painted from its DayBandLayout: the sun, the band of
// nine two-hour cells from 06:00 to 24:00 with the slot bars, the slot labels above it, the
// night indicator over the sun, the now marker, the moon, and the hour labels below. Every
// drawn part has its tooltip. A new layout repaints the same widget.
class DayBandWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int pictureWidth = 32;
    static constexpr int pictureGap = 12;
    static constexpr int labelsHeight = 30;
    static constexpr int bandHeight = 32;

    explicit DayBandWidget(QWidget* parent = nullptr);

    // The layout in the mode's colour; `now` gives the texts' times, `localNow` (in the
    // program's zone) the hour labels' day and the now mark's time.
    void setBand(DayBandLayout layout, const QColor& colour, const Timestamp& now, const QDateTime& localNow);
    const DayBandLayout& layout() const { return layout_; }

    // The parts drawn, each with its tooltip, in drawing order (later ones on top).
    enum class PartKind { Bar, Group, Night, Now };
    struct Part {
        PartKind kind;
        QRect rect;
        QString tooltip;
    };
    QList<Part> parts() const;
    // The tooltip of the topmost part at the point, if any.
    std::optional<QString> tooltipAt(const QPoint& point) const;
    QRect bandRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString friendlyTimeOfDay(qint64 seconds) const;
    QString groupTooltip(const QList<TimeSlot>& slots) const;

    DayBandLayout layout_;
    QColor colour_;
    Timestamp now_;
    QDateTime localNow_;
};

} // namespace zentavo
