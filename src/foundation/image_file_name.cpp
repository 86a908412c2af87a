/*
 * Builds resource paths and picture names by joining text, without checking that a file exists.
 * Both lists count from 1 and share pictureName, so they keep the same order.
 */
#include "foundation/image_file_name.h"

namespace zentavo {

namespace {

constexpr int builtInPictureCount = 24;

// Pads to three digits: 7 gives "_CAU_007.png".
QString pictureName(int number)
{
    return QStringLiteral("_CAU_%1.png").arg(number, 3, 10, QLatin1Char('0'));
}

} // namespace

QString ImageFileName::getSVG(const QString& fileName)
{
    return QStringLiteral(":/assets/svgs/") + fileName;
}

QString ImageFileName::getInAppImage(const QString& fileName)
{
    return QStringLiteral(":/assets/images/") + fileName;
}

// Adds the folder a bare avatar name lacks, so "_CAU_007.png" leads to the same path as
// getInAppImage("avatars/_CAU_007.png").
QString ImageFileName::AVATAR_PICTURE(const QString& fileName)
{
    return getInAppImage(QStringLiteral("avatars/") + fileName);
}

QStringList ImageFileName::IN_APP_IMAGES()
{
    QStringList values;
    for (int number = 1; number <= builtInPictureCount; ++number)
        values.append(QStringLiteral("avatars/") + pictureName(number));
    return values;
}

QStringList ImageFileName::AVATAR_PICTURES()
{
    QStringList values;
    for (int number = 1; number <= builtInPictureCount; ++number)
        values.append(pictureName(number));
    return values;
}

} // namespace zentavo
