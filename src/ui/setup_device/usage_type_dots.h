#pragma once

#include "model/device_usage_type.h"

#include <QWidget>

namespace zentavo {

// The row of three dots under the usage-kind carousel: the chosen kind's dot larger and in its
// colour, the others small and grey. A dot is tapped to choose its kind.
class UsageTypeDots : public QWidget {
    Q_OBJECT

public:
    static constexpr int chosenSize = 10;
    static constexpr int otherSize = 8;
    static constexpr int pitch = 22;

    explicit UsageTypeDots(QWidget* parent = nullptr);

    void setChosen(DeviceUsageType type);
    DeviceUsageType chosen() const { return chosen_; }
    // The centre of a kind's dot, for taps.
    QPoint dotCentre(DeviceUsageType type) const;
    QSize sizeHint() const override;

Q_SIGNALS:
    void tapped(DeviceUsageType type);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    DeviceUsageType chosen_ = DeviceUsageType::ONLY_PARENT;
};

} // namespace zentavo
