#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

namespace zentavo {

// The program's own drawings of the reward currencies and of the overdue bomb, painted in code
// so they scale to any size and take any colour.
class RewardGlyph : public QWidget {
    Q_OBJECT
public:
    enum class Kind { token, gem, bomb };

    RewardGlyph(Kind kind, const QColor& colour, int size, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    QColor colour() const { return colour_; }
    static QPixmap pixmap(Kind kind, const QColor& colour, int size, double devicePixelRatio = 1.0);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
    QColor colour_;
};

} // namespace zentavo
