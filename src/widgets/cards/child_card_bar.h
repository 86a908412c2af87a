#pragma once

#include <QWidget>

namespace zentavo {

// The two-colour bar of a child's day: a grey track, the blue part (free and token time
// together) and the green token part on top, each in parts of 100 and fully rounded.
class ChildCardBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int barHeight = 12;

    ChildCardBar(int total, int tokenPart, QWidget* parent = nullptr);

    int total() const { return total_; }
    int tokenPart() const { return tokenPart_; }
    // New parts of 100, drawn on the next paint.
    void setParts(int total, int tokenPart);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int total_;
    int tokenPart_;
};

} // namespace zentavo
