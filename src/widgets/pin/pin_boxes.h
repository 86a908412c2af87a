#pragma once

#include <QWidget>

namespace zentavo {

// The row of boxes over the PIN keypad: a dot in a box for every typed digit, then empty
// boxes up to the length the pad expects.
class PinBoxes : public QWidget {
    Q_OBJECT

public:
    static constexpr int boxSize = 18;
    static constexpr int gap = 14;

    explicit PinBoxes(QWidget* parent = nullptr);

    void setState(int typed, int boxes);
    int typed() const { return typed_; }
    int boxes() const { return boxes_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int typed_ = 0;
    int boxes_ = 0;
};

} // namespace zentavo
