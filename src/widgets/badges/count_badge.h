#pragma once

#include "widgets/badges/status_badge.h"

#include <QWidget>

namespace zentavo {

// The counter of the waiting-count badges: nothing at all at 0, else the count in white in a
// pink-red circle, or in the look a caller gives (its text is the count).
class CountBadge : public QWidget {
    Q_OBJECT

public:
    static constexpr QRgb fill = 0xFFE91C63;

    explicit CountBadge(QWidget* parent = nullptr);
    explicit CountBadge(StatusBadge::Params look, QWidget* parent = nullptr);

    int count() const { return count_; }
    // Redraws only when the count changes.
    void setCount(int count);
    // The shown pill, or nullptr at 0.
    StatusBadge* badge() const { return badge_; }

private:
    StatusBadge::Params look_;
    int count_ = 0;
    StatusBadge* badge_ = nullptr;
};

} // namespace zentavo
