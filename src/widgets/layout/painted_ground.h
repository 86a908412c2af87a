#pragma once

#include <QColor>
#include <QObject>

class QWidget;

namespace zentavo {

// A ground of one colour with rounded corners, painted behind the own painting of a widget whose
// class derives from elsewhere (a dialog built on `BaseState`), where a `RoundedBox` cannot be
// its base. It paints what the style sheet `#name { background: …; border-radius: …; }` on the
// widget painted, pixel for pixel, without a sheet that every part inside would be polished
// through. It lives as long as the widget.
class PaintedGround : public QObject {
    Q_OBJECT

public:
    // Which corners are rounded; the others are square.
    enum class Rounded { all, bottomOnly };

    static PaintedGround* under(QWidget* widget, QColor fill, int radius, Rounded rounded = Rounded::all);

    const QColor& fill() const { return fill_; }
    void setFill(const QColor& fill);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PaintedGround(QWidget* widget, QColor fill, int radius, Rounded rounded);

    QWidget* widget_;
    QColor fill_;
    int radius_;
    Rounded rounded_;
};

} // namespace zentavo
