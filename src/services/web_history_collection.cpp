#include "services/web_history_collection.h"

#include <algorithm>

namespace zentavo {

WebHistoryCollection::WebHistoryCollection(QTimeZone localZone)
    : localZone_(std::move(localZone))
{
}

void WebHistoryCollection::add(const QList<WebHistoryRecord>& records)
{
    for (const WebHistoryRecord& record : records) {
        const QString key = record.groupKey(localZone_);
        auto it = groupIndex_.constFind(key);
        if (it == groupIndex_.cend()) {
            it = groupIndex_.insert(key, static_cast<qsizetype>(groups_.size()));
            groups_.emplace_back();
        }
        Group& group = groups_[static_cast<size_t>(*it)];
        group.members.append(record);
        group.merged.clear();
    }
    recordCount_ += records.size();
}

void WebHistoryCollection::clear()
{
    groupIndex_.clear();
    groups_.clear();
    recordCount_ = 0;
}

QList<WebHistoryRecord> WebHistoryCollection::mergedView()
{
    QList<WebHistoryRecord> view;
    view.reserve(static_cast<qsizetype>(groups_.size()));
    for (Group& group : groups_) {
        if (group.merged.isEmpty())
            group.merged.append(WebHistoryRecord::merge(group.members));
        view.append(group.merged.first());
    }
    std::stable_sort(view.begin(), view.end(),
        [](const WebHistoryRecord& a, const WebHistoryRecord& b) { return a.fields().end > b.fields().end; });
    return view;
}

} // namespace zentavo
