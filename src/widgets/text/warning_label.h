#pragma once

#include <QColor>
#include <QLabel>

#include <optional>

namespace zentavo {

// A full-width message box: the text in bold 14 in `color` on `bgColor`, or on `color` at
// 10 % when no background is given; radius 8, 8 px inside.
class WarningLabel : public QLabel {
    Q_OBJECT
public:
    WarningLabel(const QString& text, const QColor& color, std::optional<QColor> bgColor = std::nullopt,
        Qt::Alignment textAlign = Qt::AlignCenter, const std::optional<QString>& id = std::nullopt,
        QWidget* parent = nullptr);

    QColor background() const { return background_; }

private:
    QColor background_;
};

} // namespace zentavo
