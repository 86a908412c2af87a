#include "widgets/mode/mode_order_proxy.h"

#include "widgets/mode/mode_list_model.h"

namespace zentavo {

ModeOrderProxy::ModeOrderProxy(ModeListModel& source, QObject* parent)
    : QSortFilterProxyModel(parent)
    , source_(source)
{
    setSourceModel(&source);
    setDynamicSortFilter(true);
    connect(&source, &ModeListModel::delivered, this, &ModeOrderProxy::takeDelivery);
    sort(0);
    takeDelivery();
}

const Profile& ModeOrderProxy::mode(int row) const
{
    return source_.mode(mapToSource(index(row, 0)).row());
}

QString ModeOrderProxy::modeId(int row) const
{
    return mode(row).id();
}

QStringList ModeOrderProxy::shownIds() const
{
    QStringList ids;
    for (int row = 0; row < rowCount(); ++row)
        ids.append(modeId(row));
    return ids;
}

bool ModeOrderProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const Profile& a = source_.mode(left.row());
    const Profile& b = source_.mode(right.row());
    if (!remembered_.isEmpty())
        return positions_.value(a.id(), -1) < positions_.value(b.id(), -1);
    const bool linkedA = source_.isLinked(left.row());
    const bool linkedB = source_.isLinked(right.row());
    if (linkedA != linkedB)
        return linkedA;
    // Plain code-unit order, as the names are stored: no locale, case-sensitive.
    return QString::compare(a.displayName(), b.displayName(), Qt::CaseSensitive) < 0;
}

void ModeOrderProxy::takeDelivery()
{
    if (source_.rowCount() == 0) {
        remembered_.clear();
        positions_.clear();
        return;
    }
    if (!remembered_.isEmpty())
        return;
    // Rows inserted before this were placed by the first-delivery order already; sort once
    // more in case a delivery only changed rows in place.
    invalidate();
    remembered_ = shownIds();
    for (int i = 0; i < remembered_.size(); ++i)
        positions_.insert(remembered_.at(i), i);
}

} // namespace zentavo

#include "moc_mode_order_proxy.cpp"
