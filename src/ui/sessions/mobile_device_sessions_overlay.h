#pragma once

#include "foundation/stream_subscription.h"
#include "foundation/value_stream_controller.h"
#include "model/device.h"
#include "model/profile.h"
#include "widgets/state/base_state.h"

#include <optional>

namespace zentavo {

class ElidedLabel;
class SessionDayListView;
class SessionDayModel;
struct SessionsServices;

// The sheet of one device's sessions of today and the seven days before, by day, newest first,
// with each day's time on tokens and free time. The device health panel opens it; a manager
// may open a session's details from a row. The period is fixed when the sheet opens.
class MobileDeviceSessionsOverlay : public BaseState {
    Q_OBJECT

public:
    static constexpr int sessionLimit = 1000;

    MobileDeviceSessionsOverlay(
        const SessionsServices& services, QString deviceId, QWidget* parent = nullptr);
    ~MobileDeviceSessionsOverlay() override;

    const SessionDayModel& sessions() const { return *model_; }
    SessionDayListView& list() const { return *list_; }
    QString title() const;

    void dispose() override;

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    const SessionsServices& s_;
    QString deviceId_;
    std::optional<Device> device_;
    SessionDayModel* model_ = nullptr;
    SessionDayListView* list_ = nullptr;
    ElidedLabel* title_ = nullptr;
    std::optional<StreamSubscription> subscription_;
    ValueStreamController<QList<Profile>>::Handle modesListener_;
    ValueStreamController<QList<Device>>::Handle devicesListener_;
    bool listening_ = false;
};

} // namespace zentavo
