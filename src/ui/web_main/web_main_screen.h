#pragma once

#include "foundation/value_stream_controller.h"
#include "hub/global_data_holder.h"
#include "model/account.h"
#include "model/avatar.h"
#include "widgets/navigation/section_switch.h"
#include "widgets/state/base_state.h"

#include <optional>

class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace zentavo {

struct WebMainServices;

// The parent area of the web application: one frame around the section the router selected
// (a blue bar with the family's name, a collapsible side menu, the section's screen) and a
// build label. A child sees only a notice; a super admin sees the staff bar above the frame.
class WebMainScreen : public BaseState {
    Q_OBJECT

public:
    static constexpr int contentWidth = 1240;
    static constexpr int topBarHeight = 80;
    static constexpr int gap = 12;
    static constexpr int chromeHeight = 128;
    static constexpr int superAdminBarHeight = 32;
    static constexpr int menuWidth = 268;
    static constexpr int collapsedMenuWidth = 96;
    static inline const QString childNotice = QStringLiteral("Kids dashboard is not available on web yet");
    static inline const QString logOutReason = QStringLiteral("User was log out");

    explicit WebMainScreen(const WebMainServices& services, QWidget* parent = nullptr);
    ~WebMainScreen() override;

    bool isWaiting() const { return !avatar_ || !account_; }
    const GlobalDataHolder::DesktopSection& section() const { return section_; }
    const SectionSwitch::Choice& shownChoice() const { return shownChoice_; }
    bool isMenuCollapsed() const { return menuCollapsed_; }
    // The parts shown; nullptr when not.
    QWidget* frame() const { return frame_; }
    QLabel* notice() const { return notice_; }
    QWidget* superAdminBar() const { return superAdminBar_; }
    QWidget* body() const { return body_; }
    QWidget* sectionScreen() const { return sectionScreen_; }
    QWidget* menuPanel() const { return menuPanel_; }
    QToolButton* menuToggle() const { return menuToggle_; }
    QLabel* buildLabel() const { return buildLabel_; }
    // The body's height for the window's available height.
    int bodyHeight(int available) const;

    void onPageChanged(const std::optional<GlobalDataHolder::DesktopSection>& section);
    void dispose() override;

protected:
    QCoro::Task<void> postInit() override;
    void build() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void clear();
    void buildFrame();
    void refreshFrame();
    void refreshSection();
    void refreshSideMenu();
    void placeBuildLabel();

    const WebMainServices& services_;
    std::optional<Avatar> avatar_;
    std::optional<Account> account_;
    GlobalDataHolder::DesktopSection section_ { QStringLiteral("/main"), DocumentMap {} };
    SectionSwitch::Choice shownChoice_;
    bool menuCollapsed_ = false;
    std::optional<QStringList> sideMenuState_;
    std::optional<bool> frameSuperAdmin_;

    ValueStreamController<GlobalDataHolder::DesktopSection>::Handle sectionListener_;
    ValueStreamController<Avatar>::Handle avatarListener_;
    ValueStreamController<Account>::Handle accountListener_;

    QVBoxLayout* root_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* frame_ = nullptr;
    QLabel* notice_ = nullptr;
    QWidget* superAdminBar_ = nullptr;
    QLabel* accountName_ = nullptr;
    QWidget* body_ = nullptr;
    QHBoxLayout* bodyRow_ = nullptr;
    QWidget* menuPanel_ = nullptr;
    QWidget* sideMenu_ = nullptr;
    QToolButton* menuToggle_ = nullptr;
    QWidget* sectionScreen_ = nullptr;
    QLabel* buildLabel_ = nullptr;
};

} // namespace zentavo
