#pragma once

#include "widgets/device/device_time_model.h"

#include <QWidget>
#include <functional>

class QFrame;
class QLabel;

namespace zentavo {

class AnimatedIconWidget;
class InkWellT;
class SwitchTextField;
template <class T> class ValuePickerField;

// A device's clock as the product counts it. SIMPLE is one line with the family local time of
// the device's zone; ADVANCED adds the resync icon, the mismatch card with its two choices,
// the override switch and, while the zone is pinned, the zone picker. It draws
// `DeviceTimeModel` and updates in place, so an open picker survives the 5 s refresh.
class DeviceTimeWidget : public QWidget {
    Q_OBJECT

public:
    enum class ViewType { SIMPLE, ADVANCED };

    DeviceTimeWidget(
        ViewType viewType, DeviceTimeModel::Services services, QString deviceId, QWidget* parent = nullptr);

    DeviceTimeModel& model() const { return *model_; }
    ViewType viewType() const { return viewType_; }

private:
    void buildSimple();
    void buildAdvanced();
    void render();
    // Starts a write of the model; a failure is logged by the service and changes nothing here.
    void run(std::function<QCoro::Task<Outcome<void>>()> step);

    ViewType viewType_;
    DeviceTimeModel* model_;
    QLabel* simple_ = nullptr;
    QWidget* advanced_ = nullptr;
    QLabel* clock_ = nullptr;
    InkWellT* refresh_ = nullptr;
    QLabel* refreshIdle_ = nullptr;
    AnimatedIconWidget* refreshTurning_ = nullptr;
    QFrame* mismatch_ = nullptr;
    QLabel* mismatchText_ = nullptr;
    SwitchTextField* override_ = nullptr;
    QWidget* zoneRow_ = nullptr;
    ValuePickerField<QString>* zone_ = nullptr;
};

} // namespace zentavo
