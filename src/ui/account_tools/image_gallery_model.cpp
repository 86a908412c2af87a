#include "ui/account_tools/image_gallery_model.h"

#include <algorithm>

namespace zentavo {

ImageGalleryModel::ImageGalleryModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void ImageGalleryModel::setPictures(QList<ImageGalleryPicture> pictures)
{
    std::stable_sort(pictures.begin(), pictures.end(),
        [](const ImageGalleryPicture& a, const ImageGalleryPicture& b) { return a.compareTo(b) < 0; });
    beginResetModel();
    pictures_ = std::move(pictures);
    endResetModel();
}

int ImageGalleryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(pictures_.size());
}

QVariant ImageGalleryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= pictures_.size())
        return {};
    const ImageGalleryPicture& picture = pictures_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return picture.stems().join(QStringLiteral(", "));
    case UrlRole:
        return picture.url();
    case StemsRole:
        return picture.stems();
    case IdRole:
        return picture.id().value_or(QString());
    default:
        return {};
    }
}

QHash<int, QByteArray> ImageGalleryModel::roleNames() const
{
    return { { Qt::DisplayRole, "display" }, { UrlRole, "url" }, { StemsRole, "stems" }, { IdRole, "id" } };
}

} // namespace zentavo

#include "moc_image_gallery_model.cpp"
