#pragma once

#include <QColor>
#include <QPixmap>
#include <optional>

class QLabel;
class QWidget;

namespace zentavo {

// The pictures of the balance screens: the three currencies' icons, the pink treats of the
// spending card and the exchange panel's background (our own drawing).
class EconomyPictures {
public:
    EconomyPictures() = delete;

    static inline const QString tokenPicture = QStringLiteral("assets/svgs/child_style/token.svg");
    static inline const QString gemPicture = QStringLiteral("assets/svgs/child_style/gem.svg");
    static inline const QString piggyPicture = QStringLiteral("assets/svgs/child_style/piggy.svg");

    // `size` wide labels, in their own colours or tinted.
    static QLabel* token(int size, std::optional<QColor> tint = std::nullopt);
    static QLabel* gem(int size, std::optional<QColor> tint = std::nullopt);
    static QLabel* piggy(int size, std::optional<QColor> tint = std::nullopt);
    // A gift, an ice cream and a laughing face, in pink.
    static QWidget* treats(int size);
    // The amount panel's ground: soft blue waves with scattered coins.
    static QPixmap exchangeBackground(QSize size);
};

} // namespace zentavo
