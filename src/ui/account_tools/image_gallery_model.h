#pragma once

#include "model/image_gallery_picture.h"

#include <QAbstractListModel>
#include <QList>

namespace zentavo {

// The shared gallery's pictures in their order: the last chosen first, those never chosen
// after every chosen one (in the order they came).
class ImageGalleryModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { UrlRole = Qt::UserRole + 1, StemsRole, IdRole };

    explicit ImageGalleryModel(QObject* parent = nullptr);

    // Every delivery of the gallery replaces the pictures.
    void setPictures(QList<ImageGalleryPicture> pictures);
    const QList<ImageGalleryPicture>& pictures() const { return pictures_; }
    const ImageGalleryPicture& pictureAt(int row) const { return pictures_.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<ImageGalleryPicture> pictures_;
};

} // namespace zentavo
