#pragma once

#include "foundation/platform_enum.h"

#include <QColor>
#include <QFrame>
#include <optional>

class QLabel;

namespace zentavo {

// A pill with a platform's symbol and a count (the apps of one platform in an app category):
// the symbol 16 high tinted with `color`, 8 px, the count in bold 16 in `color` (white when
// none), on `bgColor`, else `color` at 10 %, else nothing. Web and the product's box have no
// symbol, but the 8 px stay.
class AppCategoryTag : public QFrame {
    Q_OBJECT

public:
    // `symbolAsset` takes the place of the platform's picture (a PC that runs Linux).
    AppCategoryTag(PlatformEnum platform, int count, std::optional<QColor> color = std::nullopt,
        std::optional<QColor> bgColor = std::nullopt, QWidget* parent = nullptr,
        std::optional<QString> symbolAsset = std::nullopt);

    QColor fill() const { return fill_; }
    QColor foreground() const { return foreground_; }
    // The symbol, or an empty box for a platform without one.
    QWidget* symbol() const { return symbol_; }
    QLabel* countLabel() const { return count_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    QColor foreground_;
    QWidget* symbol_;
    QLabel* count_;
};

} // namespace zentavo
