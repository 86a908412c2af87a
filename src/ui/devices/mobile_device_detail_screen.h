#pragma once

#include "foundation/stream_subscription.h"
#include "foundation/timer_handle.h"
#include "foundation/value_stream_controller.h"
#include "model/action.h"
#include "model/avatar.h"
#include "model/device.h"
#include "widgets/state/base_state.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace zentavo {

struct DevicesServices;
class InputField;
class KitAnimation;
class MaterialTabsNew;
class BasicDialogHead;

// The popup in which a parent looks after one device of the family: what is known of it, its
// name, automatic sign-out and unlock PIN, signing its account or child out from afar, its
// deletion, and its users, modes, box and staff tabs. Everything it shows comes from the hub's
// lists; every change is written at once and a failed write is told with an error toast.
class MobileDeviceDetailScreen : public BaseState {
    Q_OBJECT

public:
    static constexpr int titleLimit = 30;
    static constexpr int scrollPolls = 8;
    static constexpr qint64 scrollPollMs = 250;
    static constexpr qint64 scrollAnimationMs = 300;
    static constexpr int pinMinLength = 4;
    static constexpr int pinMaxLength = 6;
    static inline const QString canceledReason = QStringLiteral("The action was canceled");

    MobileDeviceDetailScreen(
        const DevicesServices& services, QString deviceId, bool scrollToEnd, QWidget* parent = nullptr);
    ~MobileDeviceDetailScreen() override;

    // The popup's title for the shown device.
    QString title() const;
    // Unset until the first device list; then the device, or none when the list lacks it.
    const std::optional<std::optional<Device>>& device() const { return device_; }
    const std::optional<Action>& pendingAccountLogout() const { return pendingAccountLogout_; }
    const std::optional<Action>& pendingAvatarLogout() const { return pendingAvatarLogout_; }
    QScrollArea* generalScroll() const;
    MaterialTabsNew* tabs() const;
    // The tab bar scrolls sideways (a box device, or a language other than English).
    bool tabBarScrolls() const { return tabsKey_.scrolls; }

    void dispose() override;

Q_SIGNALS:
    // The device was removed after the parent confirmed its deletion.
    void deleted(const QString& deviceId);
    // A device field or command was written; false with the failure's text.
    void written(bool ok, const QString& error);

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    enum class View { none, waiting, notFound, tabs };
    struct TabsKey {
        bool box = false;
        bool superAdmin = false;
        bool scrolls = false;
        bool operator==(const TabsKey&) const = default;
    };

    void setListOfAvatars(const std::optional<QList<Avatar>>& list);
    void setListOfUnhandledActions(const std::optional<QList<Action>>& list);
    void setDevice(const std::optional<QList<Device>>& list);

    void clear();
    void showWaiting();
    void showNotFound();
    void showTabs(const Device& device);
    QWidget* generalTab();
    QWidget* zentavoBoxTab(const Device& device);
    void refreshGeneral(const Device& device);
    QWidget* infoRows(const Device& device, QWidget* parent);
    QWidget* sharedRows(const Device& device, QWidget* parent);
    QWidget* logoutWidgets(const Device& device, QWidget* parent);
    QWidget* pendingRow(const QString& id, const QString& text, const Action& action, QWidget* parent);
    void scrollToBottomWhenReady();
    void pollScroll(int attempt, double last);
    QCoro::Task<void> deleteDeviceConfirmDialog();
    QCoro::Task<void> signOutAccount();
    QCoro::Task<void> write(DocumentMap fields);
    QCoro::Task<void> writePin(QString pin);
    QCoro::Task<void> cancelAction(Action action);
    // Sends a sign-out command to the device and follows it: a refusal's reason is told.
    QCoro::Task<void> sendSignOut(bool account);
    void followCommand(const QString& commandId);
    void report(bool ok, const QString& error);

    const DevicesServices& s_;
    QString deviceId_;
    bool scrollToEnd_;
    bool scrollScheduled_ = false;
    std::optional<std::optional<Device>> device_;
    QList<Avatar> avatars_;
    std::optional<Action> pendingAccountLogout_;
    std::optional<Action> pendingAvatarLogout_;
    View view_ = View::none;
    TabsKey tabsKey_;
    QVBoxLayout* column_ = nullptr;
    QPointer<QWidget> content_;
    QPointer<BasicDialogHead> head_;
    QPointer<MaterialTabsNew> tabs_;
    QPointer<QScrollArea> generalScroll_;
    QPointer<InputField> nameField_;
    QPointer<QWidget> infoHost_;
    QPointer<QWidget> sharedHost_;
    QPointer<QWidget> logoutHost_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // Only the newest accepted PIN is written.
    quint64 pinGeneration_ = 0;
    TimerHandle scrollTimer_;
    std::unique_ptr<KitAnimation> scrollAnimation_;
    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    ValueStreamController<QList<Action>>::Handle actionsListener_;
    ValueStreamController<QList<Device>>::Handle devicesListener_;
    bool listening_ = false;
    // The commands sent from here, followed until the device carried them out or refused them.
    struct FollowedCommand {
        StreamSubscription subscription;
        bool answered = false;
    };
    std::vector<std::shared_ptr<FollowedCommand>> followed_;
};

} // namespace zentavo
