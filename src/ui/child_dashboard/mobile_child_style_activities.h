#pragma once

#include "foundation/stream_subscription.h"
#include "foundation/value_stream_controller.h"
#include "model/activity.h"
#include "model/avatar.h"
#include "ui/child_dashboard/child_dashboard_services.h"
#include "widgets/state/base_state.h"

#include <QList>
#include <optional>

namespace zentavo {

template <class K, class V> class GroupedListView;

// The child's history: the activities approved during about the last three months, newest
// first, grouped by day, each day headed by what it earned. The range is fixed when the sheet
// opens. Writes nothing; tapping an entry opens its preview.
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

    void dispose() override;

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    void setHistory(QList<Activity> history);
    QWidget* header(const std::pair<QString, QList<Activity>>& group, QWidget* parent) const;
    QWidget* entry(const Activity& activity, QWidget* parent);

    ChildDashboardServices services_;
    QString avatarId_;
    std::optional<Avatar> child_;
    std::optional<QList<Activity>> history_;
    std::optional<StreamSubscription> subscription_;
    ValueStreamController<QList<Avatar>>::Handle avatarListener_;
    bool listening_ = false;
    GroupedListView<QString, Activity>* list_ = nullptr;
};

} // namespace zentavo
