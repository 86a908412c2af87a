#pragma once

#include "foundation/value_stream_controller.h"
#include "hub/hub_streams.h"
#include "model/avatar.h"
#include "model/device.h"
#include "model/profile.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/state/base_state.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace zentavo {

class ProgressButton;
class ScreenFrame;
struct SwitchUserServices;

// Hands the PC to another member of the family, changes the current avatar's mode, or signs
// only the current avatar out, without the locked choice of user. Another avatar proves it is
// them with their PIN on the desktop host (a parent without one sets it first, after the code
// mailed to them, wherever a child may be at the keyboard: ParentProof); the mode switch
// sheet, opened next, sends the change.
class MobileSwitchUserView : public BaseState {
    Q_OBJECT

public:
    static constexpr int switchModeWidth = 120;
    static constexpr int logOutWidth = 282;
    static constexpr QRgb noModeColour = 0xFF3DACF2;

    explicit MobileSwitchUserView(const SwitchUserServices& services, QWidget* parent = nullptr);
    ~MobileSwitchUserView() override;

    void dispose() override;

    // The avatars offered: not black-listed on this PC and not the current one.
    QList<Avatar> others() const;
    // The outline of the switch-mode button: the selected mode's colour, else the default.
    QColor switchModeColour() const;
    ButtonStylePair switchModeStyle() const;
    ProgressButton* switchModeButton() const { return switchMode_; }
    ProgressButton* logOutButton() const { return logOut_; }

    QCoro::Task<void> onTapAvatar(Avatar avatar);
    QCoro::Task<void> openOwnModes();

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    // Whether `avatar` may go on: its PIN typed, or for a parent without one on a PC children
    // use, the mailed code proved and a new PIN stored.
    QCoro::Task<bool> proveIdentity(Avatar avatar);
    QCoro::Task<bool> setFirstParentPin(Avatar avatar, QString email);
    // The family's avatars in the choice of user's order, for this PC.
    void orderAvatars();

    const SwitchUserServices& services_;
    std::optional<Device> device_;
    std::optional<QList<Avatar>> hubAvatars_;
    std::optional<QList<Avatar>> avatars_;
    std::optional<Avatar> currentAvatar_;

    ValueStreamController<Device>::Handle deviceHandle_;
    ValueStreamController<QList<Avatar>>::Handle avatarsHandle_;
    ValueStreamController<Avatar>::Handle avatarHandle_;
    ValueStreamController<HubStreams::LastSessionByDevice>::Handle sessionsHandle_;

    QVBoxLayout* column_ = nullptr;
    ScreenFrame* frame_ = nullptr;
    QWidget* body_ = nullptr;
    ProgressButton* switchMode_ = nullptr;
    ProgressButton* logOut_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace zentavo
