#pragma once

#include <QColor>
#include <QIcon>

namespace zentavo {

// The kit's small icons, drawn in code so the program carries no icon files for them.
class KitIcons {
public:
    enum class Kind {
        Close,
        Delete,
        More,
        Check,
        WifiOff,
        ChevronLeft,
        ChevronRight,
        Eye,
        EyeOff,
        Lock,
        Calendar,
        Help,
        Add,
        CleanUp,
        Backspace,
        Laptop,
        // The goals' mark: a target with its centre.
        Goal
    };

    KitIcons() = delete;
    static QIcon icon(Kind kind, const QColor& colour, int size = 24);
    // A spinner frame: an arc of the given colour.
    static QPixmap spinner(const QColor& colour, int size);
};

} // namespace zentavo
