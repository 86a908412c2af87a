#pragma once

#include <QWidget>

class QPainter;

namespace zentavo {

// The program's own background (Theme::backgroundGradient) under one child that fills it:
// the splash, the sign-in pages and the registration of a new PC stand on it.
class GradientBackground : public QWidget {
    Q_OBJECT

public:
    explicit GradientBackground(QWidget* child = nullptr, QWidget* parent = nullptr);

    // The gradient's colour behind the point `y` of `widget` (a widget on a gradient
    // background); the gradient's top colour when it lies on none.
    static QColor colourBehind(const QWidget* widget, int y);
    // Paints under `region` of `widget` what the gradient background it lies on shows there, as
    // the background's own paint does, pixel for pixel; nothing and false when it lies on none.
    // For a widget that lies straight on the background (nothing painted between) and is opaque
    // by this: its own repaint then paints neither the background nor the widgets between.
    static bool paintBehind(QPainter& painter, const QWidget* widget, const QRegion& region);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The gradient background `widget` lies on, or none.
    static const GradientBackground* under(const QWidget* widget);
    // Paints `region` of this background.
    void paintArea(QPainter& painter, const QRegion& region) const;
};

} // namespace zentavo
