#pragma once

#include "foundation/stream_subscription.h"
#include "foundation/value_stream_controller.h"
#include "model/avatar.h"
#include "model/device.h"
#include "model/profile.h"
#include "widgets/state/base_state.h"

#include <optional>

class QLabel;

namespace zentavo {

struct ChildDetailsServices;
class SessionDayListView;
class SessionDayModel;

// The sheet of one child's sessions of the last seven days, by day, newest first: what each
// session charged on tokens and what ran free, its mode, device and live state. The child sees
// "my sessions"; a parent sees the child's and may open a session's details. The period is fixed
// when the sheet opens.
class MobileAvatarSessionsOverlay : public BaseState {
    Q_OBJECT

public:
    MobileAvatarSessionsOverlay(
        const ChildDetailsServices& services, QString avatarId, QWidget* parent = nullptr);
    ~MobileAvatarSessionsOverlay() override;

    // The child's sessions by day; not loaded until the first answer of the query.
    const SessionDayModel& sessions() const { return *model_; }
    SessionDayListView& list() const { return *list_; }
    QString title() const;

    void dispose() override;

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    const ChildDetailsServices& s_;
    QString avatarId_;
    std::optional<Avatar> child_;
    std::optional<StreamSubscription> subscription_;
    QLabel* title_ = nullptr;
    SessionDayModel* model_ = nullptr;
    SessionDayListView* list_ = nullptr;
    ValueStreamController<QList<Profile>>::Handle modesListener_;
    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    ValueStreamController<QList<Device>>::Handle devicesListener_;
    bool listening_ = false;
};

} // namespace zentavo
