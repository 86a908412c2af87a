#pragma once

#include "model/app_category.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>

#include <vector>

namespace zentavo {

// The categories a mode can pick, over the hub's list as delivered (shared, not copied): every
// category but the always-allowed one and the modes' private lists, in the hub's order, found
// by id. The search role is the shown name in lower case, for a filtering proxy.
class AppCategoryCandidatesModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { IdRole = Qt::UserRole + 1, SearchRole };

    explicit AppCategoryCandidatesModel(QObject* parent = nullptr);

    // Takes a new delivery of the hub's list.
    void setCategories(QList<AppCategory> categories);
    const AppCategory& categoryAt(int row) const;
    // The row of the category with that id, or -1.
    int rowOf(const QString& id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    static bool isCandidate(const AppCategory& category);

private:
    QList<AppCategory> categories_;
    // Rows of the candidates in `categories_`.
    std::vector<int> rows_;
    QHash<QString, int> byId_;
};

} // namespace zentavo
