#include "ui/account_tools/image_gallery_proxy.h"

#include "ui/account_tools/image_gallery_model.h"

namespace zentavo {

ImageGalleryProxy::ImageGalleryProxy(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

void ImageGalleryProxy::setSearchStems(const QStringList& stems)
{
    QSet<QString> next(stems.cbegin(), stems.cend());
    if (next == stems_)
        return;
    stems_ = std::move(next);
    invalidateFilter();
}

QStringList ImageGalleryProxy::searchStems() const
{
    QStringList stems(stems_.cbegin(), stems_.cend());
    stems.sort();
    return stems;
}

bool ImageGalleryProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (stems_.isEmpty())
        return true;
    const QStringList stems
        = sourceModel()->index(sourceRow, 0, sourceParent).data(ImageGalleryModel::StemsRole).toStringList();
    for (const QString& stem : stems) {
        if (stems_.contains(stem))
            return true;
    }
    return false;
}

} // namespace zentavo

#include "moc_image_gallery_proxy.cpp"
