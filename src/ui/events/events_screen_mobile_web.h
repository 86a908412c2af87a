#pragma once

#include "foundation/value_stream_controller.h"
#include "model/action.h"
#include "model/avatar.h"
#include "model/device.h"
#include "ui/events/events_screen_arguments.h"
#include "widgets/state/base_state.h"

#include <QHash>

#include <optional>

namespace zentavo {

class ScreenFrame;

struct EventsServices;
template <class T> class AdvancedTableWidget;

// The parent console's event log: the commands and events the family's devices exchange, with
// who sent them from which device, to whom, when, whether they were handled, and why. Only
// reads; opened for one device it lists only the actions that concern that device.
class EventsScreenMobileWeb : public BaseState {
    Q_OBJECT

public:
    static constexpr int superAdminLimit = 1000;
    static constexpr int rowLimit = 500;

    enum class Status { pending, failed, success };

    EventsScreenMobileWeb(const EventsServices& services, std::optional<EventsScreenArguments> arguments = {},
        QWidget* parent = nullptr);
    ~EventsScreenMobileWeb() override;

    AdvancedTableWidget<Action>* table() const { return table_; }
    int limit() const { return isSuperAdmin() ? superAdminLimit : rowLimit; }
    const std::optional<EventsScreenArguments>& arguments() const { return arguments_; }

    static Status statusOf(const Action& action);
    static QString statusText(Status status);
    static QColor statusColor(Status status);
    // The reason line, the failure line and, for user and mode changes, the changed values.
    static QString description(const Action& action);
    // The creator's (or, with isTarget, the receiver's) avatars.
    QList<Avatar> avatarsFor(const Action& action, bool isTarget = false) const;
    std::optional<Device> deviceFor(const Action& action, bool isTarget = false) const;
    // The avatars' names, then the device's name.
    QStringList namesFor(const Action& action, bool isTarget = false) const;
    static QStringList csvHeaders();
    QStringList csvRow(const Action& action) const;

    void dispose() override;

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    void makeTable();
    QWidget* people(const Action& action, bool isTarget, QWidget* parent) const;

    const EventsServices& s_;
    std::optional<EventsScreenArguments> arguments_;
    QHash<QString, QList<Avatar>> avatarsByUser_;
    QHash<QString, Device> devices_;
    ScreenFrame* frame_ = nullptr;
    AdvancedTableWidget<Action>* table_ = nullptr;
    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    ValueStreamController<QList<Device>>::Handle devicesListener_;
    bool listening_ = false;
};

} // namespace zentavo
