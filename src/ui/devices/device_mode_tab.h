#pragma once

#include "foundation/value_stream_controller.h"
#include "model/device.h"
#include "model/mode_rule.h"
#include "model/profile.h"
#include "widgets/state/base_state.h"

#include <QDate>
#include <QList>
#include <optional>

class QVBoxLayout;

namespace zentavo {

class ScreenFrame;

struct DevicesServices;

// Which modes may run on one device: a card per mode of the family with its time slots
// (today's, or the whole week of the one expanded card) and a switch that blocks or allows the
// mode on this device. A block is a family-wide restricted rule of this device and mode
// ("Blocked in Device Settings"); allowing deletes only that rule. A mode blocked here by any
// other rule (a bedtime over every device, say) shows its switch off and locked, with a hint
// to the mode rules, since this tab must not remove a rule it did not make.
class DeviceModeTab : public BaseState {
    Q_OBJECT

public:
    static constexpr int minimumTabHeight = 480;
    static constexpr int expandMs = 400;
    // The event log's wording of the two changes, as the log has always shown them.
    static QString blockedReason(const Profile& mode);
    static QString unblockedReason(const Profile& mode);

    DeviceModeTab(const DevicesServices& services, QString deviceId, QWidget* parent = nullptr);
    ~DeviceModeTab() override;

    void dispose() override;

    // The restricted rule that blocks the mode on this device now, whoever made it.
    std::optional<ModeRule> blockingRule(const QString& modeId) const;
    bool isBlocked(const QString& modeId) const { return blockingRule(modeId).has_value(); }
    // Blocked by a rule other than this tab's own block, which the tab cannot lift.
    bool isBlockedElsewhere(const QString& modeId) const;
    void toggleModeAvailability(bool block, const Profile& mode);
    const std::optional<QString>& expandedMode() const { return expanded_; }
    bool isLoading() const { return !modes_ || !device_; }

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    QWidget* drawMode(const Profile& mode);

    // What the cards were last built from; deliveries that change none of it build nothing.
    struct Shown {
        QList<Profile> modes;
        QStringList modeIds;
        QList<ModeRule> rules;
        QString deviceName;
        std::optional<QString> expanded;
        QDate day;
        bool operator==(const Shown&) const = default;
    };

    const DevicesServices& s_;
    QString deviceId_;
    std::optional<Shown> shown_;
    std::optional<QList<Profile>> modes_;
    QList<ModeRule> restricted_;
    std::optional<Device> device_;
    std::optional<QString> expanded_;
    ScreenFrame* frame_ = nullptr;
    QWidget* content_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    ValueStreamController<QList<Profile>>::Handle modesListener_;
    ValueStreamController<QList<Device>>::Handle devicesListener_;
    ValueStreamController<QList<ModeRule>>::Handle rulesListener_;
    bool listening_ = false;
};

} // namespace zentavo
