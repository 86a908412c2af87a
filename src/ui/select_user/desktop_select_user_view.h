#pragma once

#include "foundation/outcome.h"
#include "foundation/stream_subscription.h"
#include "foundation/value_stream_controller.h"
#include "model/account.h"
#include "model/avatar.h"
#include "model/device.h"
#include "model/mode_allowance.h"
#include "model/profile.h"
#include "widgets/state/base_state.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <memory>
#include <optional>
#include <utility>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace zentavo {

class ForgotPinView;
class MobilePinVerifyView;
class WaitingScreen;
class ZtIconButton;
struct SelectUserServices;

// The locked screen of a shared PC on which nobody is chosen ("/desktop_select_user"): the
// person at the PC picks their avatar, proves it with their PIN (or sets one), and picks a
// mode they may use now. The choice is not applied here: the screen writes a "Change mode
// request" addressed to this PC, which the hub applies like any command (it opens the
// dashboard), and follows that command so that a refusal brings the mode list back.
//
// A parent's user without a PIN is not taken by whoever taps the row on a PC that children
// use: the parent first proves the account's e-mail with a mailed code and sets a PIN.
//
// With no mode to choose (the family's last mode was deleted), a child is told that a parent
// must add one, and a parent goes on to the console without a mode, where one can be added.
class DesktopSelectUserView : public BaseState {
    Q_OBJECT

public:
    enum class PageState {
        SELECT_USER,
        SELECT_ADMIN_USERS,
        PIN_VALIDATION,
        SETUP_PIN,
        SELECT_MODE,
        SPINNER,
        FORGOT_PIN
    };

    static constexpr int topGap = 58;
    static constexpr int titlePixelSize = 44;
    static constexpr int goOnWidth = 282;

    explicit DesktopSelectUserView(const SelectUserServices& services, QWidget* parent = nullptr);
    ~DesktopSelectUserView() override;

    void dispose() override;

    PageState pageState() const { return pageState_; }
    const std::optional<Avatar>& selectedAvatar() const { return selectedAvatar_; }
    const std::optional<QList<ModeAllowance>>& allowedModes() const { return allowedModes_; }
    const std::optional<std::pair<qint64, qint64>>& timeLeftToday() const { return timeLeftToday_; }
    // The avatars in the order the list shows them (none until they arrive).
    const std::optional<QList<Avatar>>& avatars() const { return avatars_; }
    // The rows the user list shows now: the avatars, and a last "other" entry when present.
    QList<Avatar> listedAvatars() const;
    bool listsOther() const;
    // Whether the blocked-modes note is shown under the mode list.
    bool showsBlockedNote() const;
    MobilePinVerifyView* pinPad() const { return pad_; }
    ForgotPinView* forgotPinView() const { return forgotPin_; }
    ZtIconButton* backButton() const { return back_; }
    WaitingScreen* waitingScreen() const { return waiting_; }

    // What a tap does; the rows call these.
    void onTapAvatar(const Avatar& avatar);
    void onTapOther();
    QCoro::Task<void> onTapMode(Avatar avatar, Profile mode);
    // A parent with no mode to choose goes on to the console without one.
    QCoro::Task<void> goOnWithoutMode(Avatar avatar);
    // The back button: the user list again, the tapped avatar forgotten.
    void goBack();
    // The log-out link: the PC's unlock PIN, then the account's sign-out.
    QCoro::Task<void> logOut();

protected:
    QCoro::Task<void> postInit() override;
    void build() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setAccount(const std::optional<Account>& account);
    void setDevice(const std::optional<Device>& device);
    void setListOfAvatars(const std::optional<QList<Avatar>>& avatars);
    void orderAvatars();
    void setPageState(PageState state);
    void navigateToModes(const Avatar& avatar);
    QCoro::Task<Outcome<void>> savePin(QString pin);
    // Writes the change to this PC (without a mode only for a parent) and follows it.
    QCoro::Task<void> sendChange(Avatar avatar, std::optional<Profile> mode);
    void followCommand(const QString& commandId);
    void modeNotApplied(const QString& reason);
    std::optional<QString> storedPinOf(const Avatar& avatar) const;
    bool asksParentToProveFirst(const Avatar& avatar) const;
    QList<Avatar> visibleAvatars() const;
    QList<Avatar> parents() const;

    QWidget* buildMain();
    QWidget* buildContent();
    QWidget* buildUserList();
    QWidget* buildModeList();
    QWidget* buildSpinner();
    // In place of an empty mode list: why there is none, and for a parent the way on.
    QWidget* noModeNote();

    const SelectUserServices& services_;
    PageState pageState_ = PageState::SELECT_USER;
    std::optional<Device> device_;
    std::optional<QList<Avatar>> hubAvatars_;
    std::optional<QList<Avatar>> avatars_;
    bool accountArrived_ = false;
    std::optional<Avatar> selectedAvatar_;
    std::optional<QString> selectedAvatarPin_;
    std::optional<std::pair<qint64, qint64>> timeLeftToday_;
    std::optional<QList<ModeAllowance>> allowedModes_;

    ValueStreamController<Account>::Handle accountHandle_;
    ValueStreamController<Device>::Handle deviceHandle_;
    ValueStreamController<QList<Avatar>>::Handle avatarsHandle_;
    StreamSubscription followed_;

    QStackedWidget* stack_ = nullptr;
    WaitingScreen* waiting_ = nullptr;
    QWidget* main_ = nullptr;
    QWidget* picture_ = nullptr;
    QLabel* logo_ = nullptr;
    ZtIconButton* back_ = nullptr;
    QWidget* backGap_ = nullptr;
    QWidget* contentArea_ = nullptr;
    QVBoxLayout* contentLayout_ = nullptr;
    QWidget* content_ = nullptr;
    std::optional<PageState> shownState_;
    MobilePinVerifyView* pad_ = nullptr;
    ForgotPinView* forgotPin_ = nullptr;
    bool blockedNote_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace zentavo
