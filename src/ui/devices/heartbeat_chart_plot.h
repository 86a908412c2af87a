#pragma once

#include "widgets/theme/kit_animation.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace zentavo {

// The painted minute-by-minute chart of a device's states: one dot per slot at the height of
// its state code on a fixed 0..5 axis, joined by a grey line, with vertical grid lines and
// dashed labelled reference lines. Hovering or pressing picks the nearest slot within 10
// pixels horizontally and shows its time above an indicator line.
class HeartbeatChartPlot : public QWidget {
    Q_OBJECT

public:
    struct ReferenceLine {
        int y = 0;
        QColor colour {};
        QString label {};
    };
    struct Look {
        std::function<QColor(int code)> dotColour {};
        QList<ReferenceLine> references {};
        // The tooltip's text of a slot.
        std::function<QString(int index)> tooltip {};
    };

    static constexpr int height = 250;
    static constexpr double maxY = 5;
    static constexpr double pickDistance = 10;
    static constexpr qint64 changeMs = 150;

    explicit HeartbeatChartPlot(Look look, QWidget* parent = nullptr);

    // New heights; the dots move to them over changeMs.
    void setPoints(const QList<int>& codes);
    const QList<int>& points() const { return codes_; }
    // The x of a slot's dot in the widget.
    double xOf(int index) const;
    // The slot nearest to `x` within pickDistance, or none.
    std::optional<int> pick(double x) const;
    std::optional<int> picked() const { return picked_; }
    QRectF plotArea() const;

Q_SIGNALS:
    // A hover or press over the chart that found a slot.
    void touched(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void touch(double x);
    double yAt(int index) const;

    Look look_;
    QList<int> codes_;
    QList<double> from_;
    double progress_ = 1;
    std::optional<int> picked_;
    KitAnimation change_;
};

} // namespace zentavo
