#pragma once

#include "model/image_gallery_picture.h"

#include <QWidget>

#include <functional>

namespace zentavo {

// One square of the gallery's grid: the picture, its stems in a white strip along the bottom
// and a round delete button in its top right corner. A tap elsewhere opens the picture.
class ImageGalleryTile : public QWidget {
    Q_OBJECT

public:
    ImageGalleryTile(const ImageGalleryPicture& picture, int side, std::function<void()> onOpen,
        std::function<void()> onDelete, QWidget* parent = nullptr);

    static QString idOf(const ImageGalleryPicture& picture);
    static QString deleteIdOf(const ImageGalleryPicture& picture);
};

} // namespace zentavo
