#pragma once

#include "foundation/timer_handle.h"
#include "foundation/value_stream_controller.h"
#include "model/account.h"
#include "model/avatar.h"
#include "model/device.h"
#include "ui/devices/devices_screen_arguments.h"
#include "widgets/state/base_state.h"
#include "widgets/table/cell_widget.h"

#include <QPointer>

#include <optional>

namespace zentavo {

struct DevicesServices;
template <class T> class AdvancedTableWidget;

// The parent's list of the family's devices, the "/devices" section: one row (or card) per
// device with its name, last user, usage, last session, health, version and system; a search,
// the filters with a row of child chips, the add-device button that starts linking a new PC,
// and a click that opens the device's popup.
class DevicesScreenMobileWeb : public BaseState {
    Q_OBJECT

public:
    // Device lists of the same length are taken at most this often.
    static constexpr int updateThrottleMs = 5000;

    DevicesScreenMobileWeb(const DevicesServices& services,
        std::optional<DevicesScreenArguments> arguments = std::nullopt, QWidget* parent = nullptr);
    ~DevicesScreenMobileWeb() override;

    const std::optional<DevicesScreenArguments>& arguments() const { return arguments_; }
    // The table, once the avatars and the account have arrived.
    AdvancedTableWidget<Device>* table() const;
    // The last-user column's value: the first avatar of the list with the device's last user's
    // id, else "—".
    QString lastUserName(const Device& device) const;
    static QString osText(const Device& device);

    void dispose() override;

Q_SIGNALS:
    // A device's popup was asked for (a row, or the redirect).
    void deviceOpened(const QString& deviceId, bool scrollToBottom);

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    void makeTable();
    void onDeviceClick(const QString& deviceId, bool scrollToBottom);
    // What a row shows, for the table to keep the rows that show the same.
    QString rowLook(const Device& device) const;
    QList<QWidget*> rowCells(const Device& device, QWidget* parent);
    QWidget* card(const Device& device, QWidget* parent);
    QWidget* nameView(const Device& device, const QString& id, QWidget* parent);
    QWidget* lastSessionView(const Device& device, QWidget* parent);
    QWidget* chips(const QList<TableFilter>& filters, TableFilterChange onChange, QWidget* parent);
    // What the chips show of the children.
    QString chipsLook() const;
    QWidget* addButton(QWidget* parent);

    const DevicesServices& s_;
    std::optional<DevicesScreenArguments> arguments_;
    std::optional<QList<Avatar>> avatars_;
    std::optional<Account> account_;
    QPointer<AdvancedTableWidget<Device>> table_;
    // Whether the table was made with the last-user column.
    bool tableHasUsers_ = false;
    QString chipsLook_;
    TimerHandle redirect_;
    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    ValueStreamController<Account>::Handle accountListener_;
    bool listening_ = false;
};

} // namespace zentavo
