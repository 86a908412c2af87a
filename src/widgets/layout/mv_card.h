#pragma once

#include "widgets/layout/rounded_box.h"

#include <QColor>
#include <QMargins>
#include <functional>

namespace zentavo {

// A small outlined tappable card holding a text (the start and end of a time slot): a 1 px
// grey border, corner radius 5, 10 / 5 px inside; a tap anywhere calls `onTap`.
class MVCard : public RoundedBox {
    Q_OBJECT

public:
    struct Params {
        // Taken over.
        QWidget* child = nullptr;
        std::function<void()> onTap {};
        QColor color = Qt::white;
        QMargins contentInsets { 10, 5, 10, 5 };
        double borderRadius = 5;
    };

    explicit MVCard(Params params, QWidget* parent = nullptr);

    QWidget* child() const { return params_.child; }

private:
    Params params_;
};

} // namespace zentavo
