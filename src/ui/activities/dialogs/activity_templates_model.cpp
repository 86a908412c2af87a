/*
 * Holds a list of templates and tells attached views the least they need to know when it is
 * replaced. setTemplates() compares ids by position and then either updates single rows or resets,
 * while rowCount() and data() serve the result.
 */
#include "ui/activities/dialogs/activity_templates_model.h"

namespace zentavo {

namespace {

QList<std::optional<QString>> idsOf(const QList<ActivityTemplate>& templates)
{
    QList<std::optional<QString>> ids;
    ids.reserve(templates.size());
    for (const ActivityTemplate& t : templates)
        ids.append(t.id());
    return ids;
}

} // namespace

ActivityTemplatesModel::ActivityTemplatesModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

bool ActivityTemplatesModel::setTemplates(const QList<ActivityTemplate>& templates)
{
    // The same ids in another order count as different and reset. An empty model also resets, even
    // for an empty list, so the first call returns true.
    if (!templates_.isEmpty() && idsOf(templates) == idsOf(templates_)) {
        for (qsizetype row = 0; row < templates.size(); ++row) {
            if (templates.at(row) == templates_.at(row))
                continue;
            // Stored before the signal, because listeners read the new value while handling it.
            templates_[row] = templates.at(row);
            const QModelIndex changed = index(int(row));
            Q_EMIT dataChanged(changed, changed);
        }
        return false;
    }
    beginResetModel();
    templates_ = templates;
    endResetModel();
    return true;
}

int ActivityTemplatesModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(templates_.size());
}

QVariant ActivityTemplatesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= templates_.size())
        return {};
    if (role == Qt::DisplayRole)
        return templates_.at(index.row()).templateInstance().displayName();
    return {};
}

} // namespace zentavo

#include "moc_activity_templates_model.cpp"
