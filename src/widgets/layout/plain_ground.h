#pragma once

#include <QColor>
#include <QWidget>

namespace zentavo {

// A rectangle of one colour painted behind its content, its edges crisp: the ground of a
// screen's panel that meets its neighbours edge to edge. Painted rather than styled, so no
// style sheet reaches the parts inside; and not its palette's window colour, which the parts
// inside would take for theirs.
class PlainGround : public QWidget {
    Q_OBJECT

public:
    explicit PlainGround(QColor fill, QWidget* parent = nullptr);

    const QColor& fill() const { return fill_; }
    void setFill(const QColor& fill);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
};

} // namespace zentavo
