#pragma once

#include <QColor>
#include <QLabel>
#include <QMargins>
#include <optional>

namespace zentavo {

// The small coloured label of statuses, tags and counters: the text (also its tooltip) in the
// colour, on that colour at alpha 0.1 unless a fill is given; a circle for counters.
class StatusBadge : public QLabel {
    Q_OBJECT

public:
    enum class Shape { rectangle, circle };

    struct Params {
        QString text {};
        QColor color {};
        std::optional<QColor> bgColor {};
        Shape shape = Shape::rectangle;
        double borderRadius = 8;
        std::optional<int> width {};
        QMargins contentInsets = QMargins(8, 4, 8, 4);
        int maxLines = 1;
        std::optional<QString> id {};
    };

    explicit StatusBadge(Params params, QWidget* parent = nullptr);

    QColor fill() const { return fill_; }

private:
    QColor fill_;
};

} // namespace zentavo
