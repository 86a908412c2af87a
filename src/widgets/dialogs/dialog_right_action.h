#pragma once

#include <QColor>
#include <QIcon>
#include <QString>
#include <functional>

class QWidget;

namespace zentavo {

// An extra action in a dialog's title row: an icon button, or a view in a pill-shaped box.
struct DialogRightAction {
    // Decides the icon's colour.
    enum class IconRole { Delete, School, Download, Upload, Other };

    QIcon icon {};
    IconRole role = IconRole::Other;
    // When set, the action is this view instead of an icon; the title row takes ownership.
    QWidget* view = nullptr;
    QString label {};
    std::function<void()> onTap {};

    // Delete red, school purple, and in the full head download green and upload orange;
    // any other dark grey.
    static QColor colourFor(IconRole role, bool fullHead);
};

} // namespace zentavo
