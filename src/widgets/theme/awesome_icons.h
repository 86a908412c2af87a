#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>

namespace zentavo {

// Glyph icons drawn from the FontAwesome 4.7 icon font (Debian package fonts-font-awesome),
// for the fields, pickers and the markdown toolbar.
class AwesomeIcons {
public:
    static inline const QString family = QStringLiteral("FontAwesome");

    // Code points of the glyphs in use.
    enum Glyph : char16_t {
        Bold = 0xF032,
        Italic = 0xF033,
        Link = 0xF0C1,
        Pencil = 0xF040,
        MinusCircle = 0xF056,
        Calendar = 0xF073,
        CalendarEmpty = 0xF133,
        ClockOutline = 0xF017,
        Tag = 0xF02B,
        AngleDown = 0xF107,
        AngleUp = 0xF106,
        Globe = 0xF0AC,
        Check = 0xF00C,
        Close = 0xF00D,
        InfoCircle = 0xF05A,
    };

    AwesomeIcons() = delete;
    // The icon font at a pixel size.
    static QFont font(int pixelSize);
    // The glyph in `colour`, `size` by `size` logical pixels.
    static QPixmap pixmap(Glyph glyph, const QColor& colour, int size);
    static QIcon icon(Glyph glyph, const QColor& colour, int size);
    static QString text(Glyph glyph) { return QString(QChar(static_cast<char16_t>(glyph))); }
};

} // namespace zentavo
