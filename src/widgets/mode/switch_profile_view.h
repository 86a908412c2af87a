#pragma once

#include "foundation/outcome.h"
#include "foundation/value_stream_controller.h"
#include "model/activity_reward.h"
#include "model/avatar.h"
#include "model/device.h"
#include "model/mode_allowance.h"
#include "model/mode_rule.h"
#include "model/profile.h"
#include "model/session.h"
#include "widgets/mode/mobile_switch_profile_args.h"
#include "widgets/state/base_state.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>

#include <memory>
#include <optional>
#include <utility>

class QVBoxLayout;

namespace zentavo {

class ProgressButton;
struct SwitchProfileServices;

// The sheet in which a mode is chosen for an avatar on a device, or only looked at: the modes
// the avatar may use there, the one running now first, each with its availability and the
// time left today. Apply records a "Change mode request" for the device, whose hub switches
// the mode; the sheet closes only once that command is written. A parent's only mode that is
// open now is applied at once.
class SwitchProfileView : public BaseState {
    Q_OBJECT

public:
    static constexpr QRgb noModeColour = 0xFF3DACF2;

    explicit SwitchProfileView(MobileSwitchProfileArgs args, const SwitchProfileServices* services = nullptr,
        QWidget* parent = nullptr);
    ~SwitchProfileView() override;

    void dispose() override;

    // The order of the list for two allowances: negative when `a` comes first.
    static int compareAllowances(const ModeAllowance& a, const ModeAllowance& b,
        const std::optional<QString>& currentModeId, const QHash<QString, QDateTime>& lastStartByMode,
        const QDateTime& now);

    const MobileSwitchProfileArgs& args() const { return args_; }
    const std::optional<QList<ModeAllowance>>& allowances() const { return allowances_; }
    const std::optional<QString>& currentModeId() const { return currentModeId_; }
    const std::optional<QString>& selectedModeId() const { return selectedModeId_; }
    bool isApplying() const { return applying_; }
    QString title() const;
    // Seconds the avatar used today, over its sessions of today.
    qint64 usedToday() const;
    std::pair<qint64, qint64> timeLeftToday() const;
    ProgressButton* applyButton() const { return apply_; }
    ProgressButton* dismissButton() const { return dismiss_; }

    // A row tap: selects the mode (nothing with viewOnly).
    void selectMode(const QString& modeId);
    // Records the change for the mode; nothing without one.
    QCoro::Task<Outcome<void>> onTapMode(std::optional<QString> modeId);

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    void updateListOfProfiles();
    void close();
    bool everyModeBlocked() const;
    QWidget* buildHeader();
    QWidget* buildList();
    QWidget* buildHints();
    QWidget* buildFooter();

    MobileSwitchProfileArgs args_;
    const SwitchProfileServices& services_;
    std::optional<Avatar> targetAvatar_;
    std::optional<Device> targetDevice_;
    std::optional<QList<ModeRule>> modeRules_;
    std::optional<QList<Profile>> modes_;
    QList<Session> sessions_;
    bool balancesKnown_ = false;
    double tokens_ = 0;
    std::optional<QList<ModeAllowance>> allowances_;
    std::optional<QString> currentModeId_;
    std::optional<QString> selectedModeId_;
    bool applying_ = false;

    ValueStreamController<QList<Avatar>>::Handle avatarsHandle_;
    ValueStreamController<QHash<QString, ActivityReward>>::Handle balancesHandle_;
    ValueStreamController<QList<Device>>::Handle devicesHandle_;
    ValueStreamController<QList<Profile>>::Handle modesHandle_;
    ValueStreamController<QList<Session>>::Handle sessionsHandle_;
    ValueStreamController<QList<ModeRule>>::Handle rulesHandle_;

    QVBoxLayout* column_ = nullptr;
    QWidget* body_ = nullptr;
    ProgressButton* apply_ = nullptr;
    ProgressButton* dismiss_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace zentavo
