/*
 * Keeps the delivered list whole and lays an index over it: setCategories notes where the
 * candidates sit, and the row accessors read through those notes. The list, the positions and the
 * id lookup are replaced together inside one model reset, so they agree whenever a view reads
 * them.
 */
#include "ui/modes/app_category_candidates_model.h"

namespace zentavo {

AppCategoryCandidatesModel::AppCategoryCandidatesModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

bool AppCategoryCandidatesModel::isCandidate(const AppCategory& category)
{
    return !category.isAlwaysAllowedCategory() && !category.isPrivate();
}

void AppCategoryCandidatesModel::setCategories(QList<AppCategory> categories)
{
    beginResetModel();
    categories_ = std::move(categories);
    rows_.clear();
    byId_.clear();
    for (int i = 0; i < categories_.size(); ++i) {
        const AppCategory& category = categories_.at(i);
        if (!isCandidate(category))
            continue;
        // The row is taken before the push. For a private category, A, an always-allowed one and
        // B, A becomes row 0 at position 1 and B row 1 at position 3.
        byId_.insert(category.id(), static_cast<int>(rows_.size()));
        rows_.push_back(i);
    }
    endResetModel();
}

const AppCategory& AppCategoryCandidatesModel::categoryAt(int row) const
{
    // The row must lie in 0 to rowCount() - 1; data checks that first, other callers must do so
    // themselves.
    return categories_.at(rows_.at(static_cast<size_t>(row)));
}

int AppCategoryCandidatesModel::rowOf(const QString& id) const
{
    return byId_.value(id, -1);
}

int AppCategoryCandidatesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant AppCategoryCandidatesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const AppCategory& category = categoryAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return category.displayName();
    case IdRole:
        return category.id();
    case SearchRole:
        return category.displayName().toLower();
    default:
        return {};
    }
}

} // namespace zentavo

#include "moc_app_category_candidates_model.cpp"
