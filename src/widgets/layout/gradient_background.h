#pragma once

#include <QWidget>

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

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zentavo
