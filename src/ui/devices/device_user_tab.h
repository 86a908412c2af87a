#pragma once

#include "foundation/value_stream_controller.h"
#include "model/avatar.h"
#include "model/device.h"
#include "widgets/avatars/registered_avatars_group.h"
#include "widgets/state/base_state.h"

#include <QList>
#include <optional>

class QVBoxLayout;

namespace zentavo {

class ScreenFrame;

struct DevicesServices;

// Who may use one device: a card per avatar of the family with a switch that is on while the
// avatar's user is not barred (the device's "usersBlackList"), and a quick pick that sets a
// whole group at once. A flip bars or allows the one user in the stored list, so that a
// change made meanwhile elsewhere is kept; a quick pick writes the whole list.
class DeviceUserTab : public BaseState {
    Q_OBJECT

public:
    static constexpr int minimumTabHeight = 480;
    DeviceUserTab(const DevicesServices& services, QString deviceId, QWidget* parent = nullptr);
    ~DeviceUserTab() override;

    void dispose() override;

    // Bars the avatar's user when it may use the device, allows it otherwise.
    void toggleUserAvailability(const Avatar& avatar);
    // The whole list of a group: every user outside the group is barred.
    void onQuickAvatarSelect(const std::optional<RegisteredAvatarsGroup>& group);
    bool isLoading() const { return !avatars_ || !device_; }

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    QWidget* drawUserItem(const Avatar& avatar);
    void write(DocumentMap fields);

    // What the cards were last built from; deliveries that change none of it build nothing.
    struct Shown {
        QList<Avatar> avatars;
        DocumentList barred;
        std::optional<RegisteredAvatarsGroup> picked;
        bool operator==(const Shown&) const = default;
    };

    const DevicesServices& s_;
    QString deviceId_;
    std::optional<Shown> shown_;
    std::optional<QList<Avatar>> avatars_;
    std::optional<Device> device_;
    std::optional<RegisteredAvatarsGroup> picked_;
    ScreenFrame* frame_ = nullptr;
    QWidget* content_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    ValueStreamController<QList<Device>>::Handle devicesListener_;
    bool listening_ = false;
};

} // namespace zentavo
