/*
 * Makes labels showing the token or free-time picture, each call returning a new label for the
 * given parent. Both go through sessionPicture, whose static cache is shared by all callers and
 * keeps its pixmaps until the program ends.
 */
#include "widgets/sessions/session_pictures.h"

#include "widgets/images/image_u.h"
#include "widgets/text/plain_label.h"

#include <QHash>
#include <QPixmap>

namespace zentavo {

namespace {

// The pictures are read once per width: a list of sessions shows them on every row.
QLabel* sessionPicture(const QString& path, int width, QWidget* parent)
{
    static QHash<QString, QPixmap> cache;
    // The width is part of the key, so each size of a picture has its own entry.
    const QString key = path + QLatin1Char('@') + QString::number(width);
    auto found = cache.constFind(key);
    if (found == cache.constEnd())
        found = cache.insert(key, ImageU::pixmap(path, ImageOptions { .width = width > 0 ? width : 16 }));
    auto* label = new PlainLabel(parent);
    label->setPixmap(*found);
    return label;
}

} // namespace

QLabel* SessionPictures::token(int width, QWidget* parent)
{
    return sessionPicture(QStringLiteral("assets/svgs/child_style/token.svg"), width, parent);
}

QLabel* SessionPictures::free(int width, QWidget* parent)
{
    return sessionPicture(QStringLiteral("assets/svgs/child_style/blue_ellipse.svg"), width, parent);
}

} // namespace zentavo
