#pragma once

#include "foundation/timestamp.h"
#include "model/activity.h"
#include "model/avatar.h"

#include <QHash>
#include <QSortFilterProxyModel>

#include <functional>
#include <optional>

namespace zentavo {

class ActivityTemplatesModel;

// The templates a chooser offers, over ActivityTemplatesModel: those visible to the viewer,
// whose (candidate's) display name contains the search text, optionally those whose reward
// gives tokens or gems, ordered by their latest recent use (earliest first, used before unused;
// equal ones keep the catalogue's order).
class ActivityTemplatesProxy : public QSortFilterProxyModel {
    Q_OBJECT

public:
    enum class QuickFilter { ALL, TOKENS, GEMS };
    // The activity a row offers (the request dialog's candidate); the template's own display
    // name is searched without one.
    using CandidateMaker = std::function<Activity(const ActivityTemplate&)>;

    struct Viewer {
        bool isManager = false;
        // The avatar whose links make a template visible (the own avatar, or the child).
        std::optional<Avatar> avatar {};
        std::optional<QString> accountId {};
    };

    explicit ActivityTemplatesProxy(ActivityTemplatesModel& source, QObject* parent = nullptr);

    // Template id to the latest creation time of an activity made from it.
    using RecentUse = QHash<QString, Timestamp>;
    // Folds activities into the recent-use map: keyed by parentActivityTemplate, the latest
    // createdAt (an entry is replaced only by a strictly later time).
    static RecentUse recentUse(const QList<Activity>& activities);
    static bool isVisible(const ActivityTemplate& activityTemplate, const Viewer& viewer);

    // The viewer, the recent use and the candidates are taken at the next refresh(), so a
    // change of several filters and orders once; the search and the quick filter at once.
    void setViewer(Viewer viewer);
    void setRecentUse(std::optional<RecentUse> recent);
    void setCandidateMaker(CandidateMaker maker);
    void setSearch(const QString& search);
    void setQuickFilter(QuickFilter filter);

    const ActivityTemplate& templateAt(int row) const;
    // The row's candidate (with a maker), made once per filtering.
    Activity candidateAt(int row) const;
    QuickFilter quickFilter() const { return quickFilter_; }
    // Filters and orders again (after the candidates' inputs changed).
    void refresh();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    const Activity& candidate(int sourceRow) const;

    ActivityTemplatesModel& source_;
    Viewer viewer_;
    QString search_;
    std::optional<RecentUse> recent_;
    QuickFilter quickFilter_ = QuickFilter::ALL;
    CandidateMaker maker_;
    mutable QHash<int, Activity> candidates_;
};

} // namespace zentavo
