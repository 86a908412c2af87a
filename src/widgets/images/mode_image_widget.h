#pragma once

#include "model/profile.h"

#include <QColor>
#include <QWidget>

#include <optional>

namespace zentavo {

// A mode's symbol: its icon (a code point of the Material icon font) in white at half the
// size, on a circle of the mode's colour or of `color`. Without a mode an empty circle of
// `color`.
class ModeImageWidget : public QWidget {
    Q_OBJECT

public:
    ModeImageWidget(double size, std::optional<Profile> mode, std::optional<QColor> color = std::nullopt,
        QWidget* parent = nullptr);

    QColor fillColour() const;
    std::optional<char32_t> glyph() const;
    double iconPixelSize() const { return size_ / 2; }
    double padding() const { return size_ / 4; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double size_;
    std::optional<Profile> mode_;
    std::optional<QColor> color_;
};

} // namespace zentavo
