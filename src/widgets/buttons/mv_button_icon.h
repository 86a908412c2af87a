#pragma once

#include <QColor>
#include <QMargins>
#include <QWidget>
#include <functional>

namespace zentavo {

// A small bordered icon button: a `size` square white box with a 1 px border in `color` and
// corner radius 3 holding the glyph at 0.7 of `size` in `color`. A tap anywhere runs `onTap`;
// there is no ink effect.
class MVButtonIcon : public QWidget {
    Q_OBJECT

public:
    struct Params {
        qint64 icon = 0;
        int size = 24;
        QColor color = QColor::fromRgba(0xFFC6C7CB);
        QMargins margin {};
        std::function<void()> onTap {};
    };

    explicit MVButtonIcon(Params params, QWidget* parent = nullptr);

    double glyphSize() const { return params_.size * 0.7; }

Q_SIGNALS:
    // A tap ran `onTap`.
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect box() const;

    Params params_;
};

} // namespace zentavo
