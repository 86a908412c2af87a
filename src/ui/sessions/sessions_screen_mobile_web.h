#pragma once

#include "foundation/value_stream_controller.h"
#include "model/avatar.h"
#include "model/device.h"
#include "model/profile.h"
#include "model/session.h"
#include "widgets/sessions/session_row_card.h"
#include "widgets/state/base_state.h"
#include "widgets/table/cell_widget.h"
#include "widgets/table/data_filter_type_enum.h"

#include <QHash>

#include <memory>
#include <optional>
#include <utility>

namespace zentavo {

class ScreenFrame;

struct SessionsServices;
template <class T> class AdvancedTableWidget;

// The parent console's table of the family's screen-time sessions, grouped under a header per
// day with the day's totals: who used which mode on which device, its live state and its time
// on tokens and free. The "/sessions" section shows it for the whole family with the kids, all
// and my pills; a child's details tab shows it with the child's avatar id, and then either
// loads only that child's sessions (DB) or starts the user filter on the child (DATA_GRID).
// A row opens the session's details; the header button records a session by hand.
class SessionsScreenMobileWeb : public BaseState {
    Q_OBJECT

public:
    using AvatarFilter = std::pair<std::optional<QString>, DataFilterTypeEnum>;

    static constexpr int superAdminLimit = 1000;
    static constexpr int rowLimit = 500;

    SessionsScreenMobileWeb(const SessionsServices& services,
        std::optional<AvatarFilter> avatarFilter = std::nullopt, QWidget* parent = nullptr);
    ~SessionsScreenMobileWeb() override;

    // The table, once the screen is initialised.
    AdvancedTableWidget<Session>* table() const { return table_; }
    int limit() const { return isSuperAdmin() ? superAdminLimit : rowLimit; }

    QString avatarName(const Session& session) const;
    QString deviceName(const Session& session) const;
    QString profileName(const Session& session) const;
    // The export's twelve values of a session.
    QStringList csvRow(const Session& session) const;
    static QStringList csvHeaders();

    void dispose() override;

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    struct DayTotals;

    void makeTable();
    QList<QWidget*> rowCells(const Session& session, QWidget* parent);
    QWidget* pills(const QList<TableFilter>& filters,
        std::function<void(std::optional<QList<TableFilter>>)> onChange, QWidget* parent);
    QWidget* dayHeader(const QList<Session>& rows, int index, QWidget* parent);
    const DayTotals& totalsOf(const QList<Session>& rows);
    QString dayLabel(const Session& session) const;

    const SessionsServices& s_;
    std::optional<AvatarFilter> avatarFilter_;
    QHash<QString, Profile> modes_;
    QList<Avatar> avatarList_;
    QHash<QString, Avatar> avatars_;
    QHash<QString, Device> devices_;
    // What the narrow layout's cards read.
    SessionRowCard::Context mobileContext_;
    ScreenFrame* frame_ = nullptr;
    AdvancedTableWidget<Session>* table_ = nullptr;
    std::unique_ptr<DayTotals> totals_;
    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    ValueStreamController<QList<Profile>>::Handle modesListener_;
    ValueStreamController<QList<Device>>::Handle devicesListener_;
    bool listening_ = false;
};

} // namespace zentavo
