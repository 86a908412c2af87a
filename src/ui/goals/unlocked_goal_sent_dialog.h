#pragma once

#include "widgets/layout/rounded_box.h"

namespace zentavo {

// The notice after a child's unlock: the request went to a parent. Its close and OK buttons
// close it with nothing.
class UnlockedGoalSentDialog : public RoundedBox {
    Q_OBJECT

public:
    static constexpr int width = 400;

    explicit UnlockedGoalSentDialog(QWidget* parent = nullptr);
};

} // namespace zentavo
