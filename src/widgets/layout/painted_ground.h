#pragma once

#include <QColor>
#include <QObject>

#include <optional>
#include <utility>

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
    enum class Rounded { all, bottomOnly, topOnly };

    static PaintedGround* under(QWidget* widget, QColor fill, int radius, Rounded rounded = Rounded::all);

    const QColor& fill() const { return fill_; }
    void setFill(const QColor& fill);
    void setRadius(int radius, Rounded rounded = Rounded::all);
    // A 1 px line of `colour` along one edge of a square ground (a bar's "border-bottom"),
    // under the widget's children, which are laid out as before: a sheet's border on a plain
    // widget did not move them either.
    void setEdgeLine(const QColor& colour, Qt::Edge edge);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PaintedGround(QWidget* widget, QColor fill, int radius, Rounded rounded);

    QWidget* widget_;
    QColor fill_;
    int radius_;
    Rounded rounded_;
    std::optional<std::pair<QColor, Qt::Edge>> edgeLine_;
};

} // namespace zentavo
