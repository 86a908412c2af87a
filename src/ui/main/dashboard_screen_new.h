#pragma once

#include "foundation/document_map.h"
#include "foundation/value_stream_controller.h"
#include "hub/global_data_holder.h"
#include "model/account.h"
#include "model/avatar.h"
#include "model/profile.h"
#include "model/user.h"
#include "ui/main/desktop_avatar_card.h"
#include "widgets/navigation/section_switch.h"
#include "widgets/state/base_state.h"

#include <QPointer>

#include <optional>

class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace zentavo {

class DashboardCoachMark;
class DesktopUpdateAvailable;
class FloatingMultiActionsButton;
struct ShellServices;

// What a parent sees on the PC: a blue top bar (picture, name, change of user, balances, the
// pop-down card, session start and stop, this PC's settings, log-out and power), a side menu
// of the console's sections and the current section's screen beside it, floating actions on
// the dashboard's home, the offline banner and the update notice. It follows the section the
// router puts into the holder, without navigating, and handles incoming app links.
class DashboardScreenNew : public BaseState {
    Q_OBJECT

public:
    static constexpr int contentWidth = 1240;
    static constexpr int topBarHeight = 80;
    static constexpr int gap = 12;
    // The bar's 80 and 48 of gaps and margin.
    static constexpr int chromeHeight = 128;
    static constexpr int menuWidth = 268;
    static constexpr int collapsedMenuWidth = 96;
    static inline const QString stopReason = QStringLiteral("User stops session");
    static inline const QString logOutReason = QStringLiteral("User was log out");

    DashboardScreenNew(const ShellServices& services, QString avatarId, QWidget* parent = nullptr);
    ~DashboardScreenNew() override;

    const QString& avatarId() const { return avatarId_; }
    const GlobalDataHolder::DesktopSection& section() const { return section_; }
    // The screen chosen for the section and what it was given.
    const SectionSwitch::Choice& shownChoice() const { return shownChoice_; }
    bool isWaiting() const;
    bool isMenuCollapsed() const { return menuCollapsed_; }
    bool isAvatarCardOpen() const { return !avatarCard_.isNull(); }

    // The parts shown; nullptr while waiting.
    QWidget* sectionScreen() const { return sectionScreen_; }
    QWidget* sideMenu() const { return sideMenu_; }
    QToolButton* sessionButton() const { return sessionButton_; }
    QToolButton* avatarCardToggle() const { return avatarCardToggle_; }
    QToolButton* menuToggle() const { return menuToggle_; }
    FloatingMultiActionsButton* floatingActions() const { return floatingActions_; }
    DesktopAvatarCard* avatarCard() const { return avatarCard_; }
    DesktopUpdateAvailable* updateNotice() const { return updateNotice_; }
    // The first-run tour while it is shown.
    DashboardCoachMark* coachMark() const;

    void onPageChanged(const std::optional<GlobalDataHolder::DesktopSection>& section);
    // Handles an app link (see the table in the source).
    void processIntent(const std::optional<QString>& link);
    void toggleDesktopAvatarCard();
    // Shows the first-run tour once, when everything it needs is there (see the source).
    void showDashboardCoachMarkIfReady();
    bool areCoachMarkTargetsRendered() const;

    void dispose() override;

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    void setAccount(const std::optional<Account>& account);
    void setAvatar(const std::optional<QList<Avatar>>& avatars);
    void setCurrentUser(const std::optional<User>& user);
    void setCurrentMode(const std::optional<Profile>& mode);

    void showWaiting();
    void buildFrame();
    QWidget* buildTopBar();
    void refreshTopBar();
    void refreshSideMenu();
    void refreshSection();
    void refreshFloatingButtons();
    void refreshSessionButton(bool locked);
    void setMenuCollapsed(bool collapsed);
    void clearFrame();

    QCoro::Task<void> onSessionButton();
    void openSwitchProfile(bool closeButton);
    static GlobalDataHolder::DesktopSection homeSection();
    void openDialog(const QString& screen, const DocumentMap& arguments, bool sheet);
    DocumentMap switchProfileArguments(bool closeButton) const;

    const ShellServices& services_;
    QString avatarId_;
    std::optional<Account> account_;
    std::optional<Avatar> avatar_;
    std::optional<User> user_;
    std::optional<Profile> mode_;
    GlobalDataHolder::DesktopSection section_ { QStringLiteral("/main"), DocumentMap {} };
    SectionSwitch::Choice shownChoice_;
    bool menuCollapsed_ = false;
    bool locked_ = true;

    ValueStreamController<GlobalDataHolder::DesktopSection>::Handle sectionListener_;
    ValueStreamController<Account>::Handle accountListener_;
    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    ValueStreamController<User>::Handle userListener_;
    ValueStreamController<Profile>::Handle modeListener_;
    ValueStreamController<QString>::Handle linkListener_;
    ValueStreamController<bool>::Handle lockedListener_;
    bool listeningToLinks_ = false;

    QVBoxLayout* root_ = nullptr;
    QWidget* waiting_ = nullptr;
    QWidget* frame_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* column_ = nullptr;
    QHBoxLayout* contentRow_ = nullptr;
    QWidget* contentHolder_ = nullptr;
    QWidget* picture_ = nullptr;
    QLabel* name_ = nullptr;
    QWidget* balance_ = nullptr;
    QToolButton* avatarCardToggle_ = nullptr;
    QToolButton* sessionButton_ = nullptr;
    QWidget* menuPanel_ = nullptr;
    QWidget* sideMenu_ = nullptr;
    QToolButton* menuToggle_ = nullptr;
    QWidget* sectionScreen_ = nullptr;
    FloatingMultiActionsButton* floatingActions_ = nullptr;
    std::optional<std::pair<bool, bool>> floatingState_;
    DesktopUpdateAvailable* updateNotice_ = nullptr;
    QPointer<DesktopAvatarCard> avatarCard_;
    std::optional<QStringList> sideMenuState_;
    bool coachMarkShown_ = false;
    QPointer<DashboardCoachMark> coachMark_;
    QMetaObject::Connection coachMarkReady_;
    // The popup stack's listener: a tour held back by an open dialog comes once it closes.
    quint64 popupsListener_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace zentavo
