#pragma once

#include "model/session_status_enum.h"
#include "widgets/theme/kit_animation.h"

#include <QWidget>

namespace zentavo {

// Whether a session (or a device's last session) runs: a pulsing dot while live (green, or
// orange when the device went silent), a red clock with a lock for an illegal session
// (pulsing while it runs) and nothing for a normally finished one. The pulse swings the scale
// between 0.6 and 1.0, a second each way, and ticks only while the icon is visible. A new live
// status keeps the running pulse; leaving the live states stops and resets it.
class DeviceStatusIcon : public QWidget {
    Q_OBJECT

public:
    static constexpr int iconSize = 20;
    static constexpr qint64 swingMs = 1000;
    static constexpr double smallest = 0.6;

    explicit DeviceStatusIcon(SessionStatusEnum status, QWidget* parent = nullptr);

    SessionStatusEnum status() const { return status_; }
    void setStatus(SessionStatusEnum status);
    // The drawing's scale now (1 when still).
    double scale() const { return scale_; }
    bool isPulsing() const { return pulsing_; }
    // Whether the pulse's clock runs (only while pulsing and visible).
    bool isTicking() const { return pulse_.isRunning(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void applySize();
    void startPulse();
    void stopPulse();
    void runSwing();

    SessionStatusEnum status_;
    KitAnimation pulse_;
    bool pulsing_ = false;
    // The swing grows from 0.6 to 1.0 when true, shrinks back when false.
    bool growing_ = true;
    double scale_ = 1.0;
};

} // namespace zentavo
