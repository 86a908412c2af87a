#pragma once

#include "foundation/value_stream_controller.h"
#include "model/avatar.h"
#include "model/device.h"
#include "model/profile.h"
#include "model/web_history_record.h"
#include "widgets/state/base_state.h"

#include <QHash>
#include <QMap>

#include <memory>

namespace zentavo {

class ScreenFrame;

struct WebHistoryServices;
template <class T> class AdvancedTableWidget;

// The websites the family's users visited, one row per visit of a site on a day, under a header
// per day with the day's time: who, in which mode, on which device, blocked or allowed, its
// category and time; a row opens every page of the visit. Only reads; today at first.
class MobileWebHistoryView : public BaseState {
    Q_OBJECT

public:
    static constexpr int visitWidth = 560;
    static constexpr int visitHeight = 320;

    explicit MobileWebHistoryView(const WebHistoryServices& services, QWidget* parent = nullptr);
    ~MobileWebHistoryView() override;

    AdvancedTableWidget<WebHistoryRecord>* table() const { return table_; }
    // The day a visit is listed under, against the corrected now ("Today, …").
    QString dayLabel(const WebHistoryRecord& record) const;
    // Each day's total seconds over every shown row with that label, and each row's label.
    struct DayTotals;
    const DayTotals& totalsOf(const QList<WebHistoryRecord>& rows);
    qint64 dayTotal(const QList<WebHistoryRecord>& rows, int index);
    // The visit's pages and details in a popup.
    void openVisit(const WebHistoryRecord& record);

    void dispose() override;

Q_SIGNALS:
    void visitOpened(const QString& domain);

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    void makeTable();
    QList<QWidget*> rowCells(const WebHistoryRecord& record, QWidget* parent) const;
    QWidget* card(const WebHistoryRecord& record, QWidget* parent) const;
    QWidget* dayHeader(const QList<WebHistoryRecord>& rows, int index, QWidget* parent);
    QWidget* visitContent(const WebHistoryRecord& record) const;

    const WebHistoryServices& s_;
    QMap<QString, Profile> modes_;
    QMap<QString, Avatar> avatars_;
    QMap<QString, Device> devices_;
    ScreenFrame* frame_ = nullptr;
    AdvancedTableWidget<WebHistoryRecord>* table_ = nullptr;
    std::unique_ptr<DayTotals> totals_;
    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    ValueStreamController<QList<Profile>>::Handle modesListener_;
    ValueStreamController<QList<Device>>::Handle devicesListener_;
    bool listening_ = false;
};

} // namespace zentavo
