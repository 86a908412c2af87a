#pragma once

#include <QSet>
#include <QSortFilterProxyModel>
#include <QStringList>

namespace zentavo {

// The gallery's pictures that share a stem with the search (all of them for a search without
// stems), in the gallery's order.
class ImageGalleryProxy : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit ImageGalleryProxy(QObject* parent = nullptr);

    // The stems of the search text.
    void setSearchStems(const QStringList& stems);
    QStringList searchStems() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QSet<QString> stems_;
};

} // namespace zentavo
