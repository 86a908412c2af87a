#pragma once

#include "foundation/stream_subscription.h"
#include "foundation/value_stream_controller.h"
#include "model/activity.h"
#include "model/avatar.h"
#include "ui/child_dashboard/child_dashboard_services.h"
#include "widgets/layout/grouped_list_view.h"
#include "widgets/state/base_state.h"

#include <QList>
#include <QPointer>
#include <optional>

namespace zentavo {

class MaterialTabsNew;

// The child's history, under the title of the button that opens it: on its first tab the
// activities the child finished during about the last three months (approved, or done and
// waiting for a parent), newest first, grouped by day, each day headed by what its approved
// activities earned; on its second, when the app gives it, the child's ledger, where the
// sessions charged show. The range is fixed when the sheet opens. Writes nothing; tapping an
// entry opens its preview.
class MobileChildStyleActivities : public BaseState {
    Q_OBJECT
public:
    using DayGroups = QList<std::pair<QString, QList<Activity>>>;

    MobileChildStyleActivities(
        const ChildDashboardServices& services, QString avatarId, QWidget* parent = nullptr);
    ~MobileChildStyleActivities() override;

    // The history grouped by day text, groups in the order of their first activity.
    static DayGroups groupByDay(const QList<Activity>& history, const QDateTime& now);
    // The sum of a day as its header shows it: "+" only above 0.
    static QString sumText(double sum);
    // "Today, 3 Mar" is cut to "Today".
    static QString idSuffix(const QString& dayText);

    const std::optional<QList<Activity>>& history() const { return history_; }
    bool isQueryOpen() const { return subscription_.has_value(); }
    GroupedListView<QString, Activity>* list() const { return list_; }
    MaterialTabsNew* tabs() const { return tabs_; }

    void dispose() override;

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    void setHistory(QList<Activity> history);
    QWidget* header(const std::pair<QString, QList<Activity>>& group, QWidget* parent) const;
    QWidget* entry(const Activity& activity, QWidget* parent);
    GroupedListView<QString, Activity>* makeList();

    ChildDashboardServices services_;
    QString avatarId_;
    std::optional<Avatar> child_;
    std::optional<QList<Activity>> history_;
    std::optional<StreamSubscription> subscription_;
    ValueStreamController<QList<Avatar>>::Handle avatarListener_;
    bool listening_ = false;
    // The list lives on the first tab, which the tabs make again each time it is chosen.
    QPointer<GroupedListView<QString, Activity>> list_;
    MaterialTabsNew* tabs_ = nullptr;
};

} // namespace zentavo
