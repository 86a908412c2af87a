#pragma once

#include "model/device_usage_type.h"

#include <QWidget>

#include <optional>

namespace zentavo {

// The row of three dots under the usage-kind carousel: the chosen kind's dot larger and in its
// colour, the others small and grey (all of them while none is chosen). A dot is tapped to
// choose its kind.
class UsageTypeDots : public QWidget {
    Q_OBJECT

public:
    static constexpr int chosenSize = 10;
    static constexpr int otherSize = 8;
    static constexpr int pitch = 22;

    explicit UsageTypeDots(QWidget* parent = nullptr);

    void setChosen(std::optional<DeviceUsageType> type);
    std::optional<DeviceUsageType> chosen() const { return chosen_; }
    // The centre of a kind's dot, for taps.
    QPoint dotCentre(DeviceUsageType type) const;
    QSize sizeHint() const override;

Q_SIGNALS:
    void tapped(DeviceUsageType type);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<DeviceUsageType> chosen_;
};

} // namespace zentavo
