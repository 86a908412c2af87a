#pragma once

#include <QWidget>

namespace zentavo {

// The ring a kit control shows while the keyboard's focus is on it, so that a person moving
// with Tab sees where they are. It lies over the control and its children (a card's opaque
// ground would hide a ring the control painted itself), takes no mouse events and follows the
// control's size. A focus the mouse gave draws no ring: the pointer already shows the place;
// nor does one the program gives while the person uses the mouse.
class FocusRing : public QWidget {
    Q_OBJECT

public:
    static constexpr int width = 3;
    static constexpr double innerWidth = 1.5;

    // Puts a ring with corners of `radius` on `target`; the ring belongs to the target.
    static FocusRing* attach(QWidget* target, double radius = 0);
    // The ring on `target`, or nullptr.
    static FocusRing* of(const QWidget* target);

    void setRadius(double radius);
    double radius() const { return radius_; }
    // Whether the ring is drawn now.
    bool isShown() const { return isVisible(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    FocusRing(QWidget* target, double radius);
    bool shownFor(Qt::FocusReason reason) const;

    QWidget* target_;
    double radius_;
};

} // namespace zentavo
