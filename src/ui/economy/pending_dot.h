#pragma once

#include "foundation/timer_handle.h"

#include <QWidget>

namespace zentavo {

// The grey dot of an entry the backend has not applied yet: it pulses once every 3 s (bright,
// then faded) on the clock source, and ticks only while it is shown.
class PendingDot : public QWidget {
    Q_OBJECT

public:
    static constexpr qint64 pulseMs = 3000;
    static constexpr int diameter = 8;

    explicit PendingDot(QWidget* parent = nullptr);

    // Bright in the first half of a pulse, faded in the second.
    bool isBright() const { return bright_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TimerHandle timer_;
    bool bright_ = true;
};

} // namespace zentavo
