#pragma once

#include <QColor>
#include <QFrame>
#include <optional>

namespace zentavo {

// A box painted behind its content: a fill, an optional 1 px border and rounded corners (a
// radius beyond half the height draws a pill). The kit's cards, tiles and pills are made of it.
// Painted rather than styled: a style sheet on a box would restyle everything inside it, at a
// cost to every part's polish and painting.
class RoundedBox : public QFrame {
    Q_OBJECT

public:
    explicit RoundedBox(QColor fill = Qt::white, std::optional<QColor> border = std::nullopt,
        double radius = 0, QWidget* parent = nullptr);

    const QColor& fill() const { return fill_; }
    const std::optional<QColor>& border() const { return border_; }
    double radius() const { return radius_; }
    void setFill(const QColor& fill);
    void setBorder(std::optional<QColor> border);
    // Rounds the top corners only: a box whose bottom edge meets what lies under it.
    void setSquareBottom(bool square);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    std::optional<QColor> border_;
    double radius_;
    bool squareBottom_ = false;
};

} // namespace zentavo
