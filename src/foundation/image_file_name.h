#pragma once

#include <QString>
#include <QStringList>

namespace zentavo {

// Pictures that come with the program. Stored picture values stay as records keep them
// ("avatars/_CAU_007.png" for an activity, "_CAU_007.png" for a child); these functions turn
// them into paths of the program's bundled resources, which QPixmap, QIcon and QSvgRenderer
// open directly. Both picture lists name the same 24 files.
class ImageFileName {
public:
    ImageFileName() = delete;

    // The vector picture `fileName` (for example "child_style/token.svg").
    static QString getSVG(const QString& fileName);
    // The in-app picture `fileName` (for example "avatars/_CAU_001.png").
    static QString getInAppImage(const QString& fileName);
    // The avatar picture `fileName` (for example "_CAU_001.png").
    static QString AVATAR_PICTURE(const QString& fileName);

    // The built-in activity picture values, "avatars/_CAU_001.png" to "avatars/_CAU_024.png".
    static QStringList IN_APP_IMAGES();
    // The built-in avatar picture values, "_CAU_001.png" to "_CAU_024.png".
    static QStringList AVATAR_PICTURES();
};

} // namespace zentavo
