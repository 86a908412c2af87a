#pragma once

#include "model/activity_template.h"

#include <QAbstractListModel>
#include <QList>

namespace zentavo {

// The family's catalogue as a list model, one row per template in the hub's order, keyed by
// the template's id: a new list with the same ids changes the rows in place, any other resets.
class ActivityTemplatesModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit ActivityTemplatesModel(QObject* parent = nullptr);

    // Whether the rows were reset (a change of ids).
    bool setTemplates(const QList<ActivityTemplate>& templates);
    const QList<ActivityTemplate>& templates() const { return templates_; }
    const ActivityTemplate& templateAt(int row) const { return templates_.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    // The display role is the template's display name.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<ActivityTemplate> templates_;
};

} // namespace zentavo
