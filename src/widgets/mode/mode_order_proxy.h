#pragma once

#include <QHash>
#include <QSortFilterProxyModel>
#include <QStringList>

namespace zentavo {

class ModeListModel;
class Profile;

// The order a person's mode cards are listed in, over ModeListModel. The first delivery that
// holds modes is sorted linked first, then by display name in code-unit order (upper case
// before lower case), and that order of ids is remembered; every later delivery is sorted by
// the remembered positions, a mode not remembered coming before all (new modes on top). So a
// card never moves when its link is switched. An empty delivery forgets the order.
class ModeOrderProxy : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit ModeOrderProxy(ModeListModel& source, QObject* parent = nullptr);

    const QStringList& rememberedOrder() const { return remembered_; }
    const Profile& mode(int row) const;
    QString modeId(int row) const;
    // The modes' ids in the shown order.
    QStringList shownIds() const;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    void takeDelivery();

    ModeListModel& source_;
    QStringList remembered_;
    QHash<QString, int> positions_;
};

} // namespace zentavo
