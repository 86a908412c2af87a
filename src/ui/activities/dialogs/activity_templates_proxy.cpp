/*
 * Filters and orders the rows of the template model for one viewer. The setters store the inputs,
 * filterAcceptsRow() and lessThan() read them, and a cache keyed by source row keeps the activity
 * that the maker builds for a template. The search and the quick filter reuse that cache, while
 * refresh() empties it.
 */
#include "ui/activities/dialogs/activity_templates_proxy.h"

#include "model/activity_template.h"
#include "ui/activities/dialogs/activity_templates_model.h"

namespace zentavo {

ActivityTemplatesProxy::ActivityTemplatesProxy(ActivityTemplatesModel& source, QObject* parent)
    : QSortFilterProxyModel(parent)
    , source_(source)
{
    setSourceModel(&source);
    setDynamicSortFilter(true);
    // Source rows get new meanings in a reset, so the cached candidates go before the new rows are
    // filtered.
    connect(&source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { candidates_.clear(); });
    connect(&source, &QAbstractItemModel::dataChanged, this, [this] { candidates_.clear(); });
    // Without this call the proxy has no sort column and lessThan() would not be used.
    sort(0);
}

// Activities lacking a template id or a creation time are skipped. For one template with times 10,
// 30 and 20, the entry goes from 10 to 30 and stays there.
ActivityTemplatesProxy::RecentUse ActivityTemplatesProxy::recentUse(const QList<Activity>& activities)
{
    RecentUse recent;
    for (const Activity& activity : activities) {
        const std::optional<QString>& key = activity.fields().parentActivityTemplate;
        const std::optional<Timestamp>& created = activity.fields().createdAt;
        if (!key || !created)
            continue;
        const auto it = recent.find(*key);
        if (it == recent.end())
            recent.insert(*key, *created);
        else if (*created > *it)
            *it = *created;
    }
    return recent;
}

// One reason is enough, and a template linked to nobody is visible to everyone.
bool ActivityTemplatesProxy::isVisible(const ActivityTemplate& activityTemplate, const Viewer& viewer)
{
    return viewer.isManager || activityTemplate.linkedToAvatar(viewer.avatar ? &*viewer.avatar : nullptr)
        || activityTemplate.linkedToAccountId(viewer.accountId)
        || activityTemplate.linkedSmartIds().isEmpty();
}

void ActivityTemplatesProxy::setViewer(Viewer viewer)
{
    // Taken at the next refresh().
    viewer_ = std::move(viewer);
}

void ActivityTemplatesProxy::setSearch(const QString& search)
{
    if (search == search_)
        return;
    search_ = search;
    invalidateFilter();
}

void ActivityTemplatesProxy::setRecentUse(std::optional<RecentUse> recent)
{
    // Taken at the next refresh().
    recent_ = std::move(recent);
}

void ActivityTemplatesProxy::setQuickFilter(QuickFilter filter)
{
    if (filter == quickFilter_)
        return;
    quickFilter_ = filter;
    invalidateFilter();
}

void ActivityTemplatesProxy::setCandidateMaker(CandidateMaker maker)
{
    // Taken at the next refresh().
    maker_ = std::move(maker);
}

void ActivityTemplatesProxy::refresh()
{
    // Cleared first, since invalidate() filters again and would otherwise judge rows by the old
    // candidates.
    candidates_.clear();
    invalidate();
}

// `row` is a row of this proxy and must be below rowCount(); it is mapped to the source before the
// lookup.
const ActivityTemplate& ActivityTemplatesProxy::templateAt(int row) const
{
    return source_.templateAt(mapToSource(index(row, 0)).row());
}

Activity ActivityTemplatesProxy::candidateAt(int row) const
{
    return candidate(mapToSource(index(row, 0)).row());
}

// The reference points into the hash, and a later insertion can move the entries, so use it before
// asking for another row. candidateAt() returns a copy for callers outside.
const Activity& ActivityTemplatesProxy::candidate(int sourceRow) const
{
    auto it = candidates_.find(sourceRow);
    if (it == candidates_.end())
        it = candidates_.insert(sourceRow, maker_ ? maker_(source_.templateAt(sourceRow)) : Activity());
    return *it;
}

bool ActivityTemplatesProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    Q_UNUSED(sourceParent);
    const ActivityTemplate& activityTemplate = source_.templateAt(sourceRow);
    // Checked before candidate(), so the maker does not run for templates the viewer can't see.
    if (!isVisible(activityTemplate, viewer_))
        return false;
    QString name;
    // The quick filter applies only with a maker, as it looks at the candidate's reward.
    if (maker_) {
        const Activity& offered = candidate(sourceRow);
        if (quickFilter_ == QuickFilter::TOKENS && !offered.hasTokens())
            return false;
        if (quickFilter_ == QuickFilter::GEMS && !offered.hasGems())
            return false;
        name = offered.instance().displayName();
    } else {
        name = activityTemplate.templateInstance().displayName();
    }
    // As typed: two spaces match only names holding two spaces.
    return name.toLower().contains(search_.toLower());
}

// With uses A at 10, B at 30 and C unused, the order is A, B, C. Two unused templates compare as
// equal, as do all of them without a recent-use map, and the stable sort then keeps the source
// order.
bool ActivityTemplatesProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    if (!recent_)
        return false;
    const std::optional<QString>& leftId = source_.templateAt(left.row()).id();
    const std::optional<QString>& rightId = source_.templateAt(right.row()).id();
    const auto leftIt = leftId ? recent_->constFind(*leftId) : recent_->cend();
    const auto rightIt = rightId ? recent_->constFind(*rightId) : recent_->cend();
    const bool hasLeft = leftIt != recent_->cend();
    const bool hasRight = rightIt != recent_->cend();
    if (hasLeft && hasRight)
        return *leftIt < *rightIt;
    return hasLeft && !hasRight;
}

} // namespace zentavo

#include "moc_activity_templates_proxy.cpp"
