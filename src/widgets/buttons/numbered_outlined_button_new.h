#pragma once

#include "widgets/layout/rounded_box.h"

#include <QColor>
#include <functional>
#include <optional>

class QLabel;

namespace zentavo {

class InkWellT;

// A pill-shaped filter chip with an optional count: selected, its border is `color` and its
// ground `color` at 10 %; otherwise a grey 0xFFE5E7EB border on white. The count comes first
// in a small `color` circle, then the icon, then the label (padded 4 px on each side only when
// there is neither count nor icon).
class NumberedOutlinedButtonNew : public RoundedBox {
    Q_OBJECT

public:
    struct Params {
        std::function<void()> onTap {};
        QColor color {};
        std::optional<QColor> textColor {};
        std::optional<QColor> hoverColor {};
        // Taken over.
        QWidget* icon = nullptr;
        bool selected = false;
        std::optional<int> count {};
        QString text {};
    };

    explicit NumberedOutlinedButtonNew(Params params, QWidget* parent = nullptr);

    QColor borderColour() const;
    // The tint over the chip's white layer: `color` at 10 % when selected, else none.
    QColor tint() const;
    QLabel* countLabel() const { return count_; }
    QLabel* label() const { return label_; }
    InkWellT* tapArea() const { return well_; }

Q_SIGNALS:
    // A tap ran `onTap`.
    void tapped();

private:
    Params params_;
    QLabel* count_ = nullptr;
    QLabel* label_ = nullptr;
    InkWellT* well_ = nullptr;
};

} // namespace zentavo
