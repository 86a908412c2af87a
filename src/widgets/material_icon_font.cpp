/*
 * Draws icons as glyphs of an icon font, chosen by code point. paint combines the font and the
 * one-character text, pixmap paints onto a transparent surface, and icon and label wrap that
 * pixmap for Qt's widgets. Every path passes through font, which triggers the font lookup at first
 * use.
 */
#include "widgets/material_icon_font.h"

#include "foundation/log_service.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>

namespace zentavo {

bool MaterialIconFont::ensureLoaded()
{
    // The static initialiser runs once per process, so a missing font is warned about once and not
    // searched for again.
    static const bool loaded = [] {
        if (QFontDatabase::families().contains(familyName))
            return true;
        // Where the Debian package puts it, when the font configuration does not list it.
        const QString packaged = QStringLiteral(
            "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");
        // Qt returns -1 on failure, so an id of 0 is a success.
        if (QFile::exists(packaged) && QFontDatabase::addApplicationFont(packaged) >= 0)
            return true;
        LogService::instance().warnN(
            QStringLiteral("The Material icon font is missing (package "
                           "fonts-material-design-icons-iconfont); its icons draw as boxes"));
        return false;
    }();
    return loaded;
}

QFont MaterialIconFont::font(double pixelSize)
{
    // The result is not needed: a missing font still yields a usable QFont, only with the wrong
    // glyphs.
    ensureLoaded();
    QFont font(familyName);
    // Qt needs a pixel size above zero; 0.4 rounds to 0 and is raised to 1.
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    // Keeps Qt from taking a missing glyph from some other font.
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QString MaterialIconFont::text(char32_t codePoint)
{
    // Code points above 0xFFFF need two UTF-16 units, which this conversion produces.
    return QString::fromUcs4(&codePoint, 1);
}

void MaterialIconFont::paint(
    QPainter& painter, const QRectF& box, char32_t codePoint, const QColor& colour, double pixelSize)
{
    // The caller's pen, font and render hints come back at restore.
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(colour);
    painter.setFont(font(pixelSize));
    painter.drawText(box, Qt::AlignCenter, text(codePoint));
    painter.restore();
}

QPixmap MaterialIconFont::pixmap(char32_t codePoint, const QColor& colour, int size, double devicePixelRatio)
{
    // Size 24 at ratio 2 allocates 48 by 48 device pixels; the ratio set next lets the painting
    // below keep using 24.
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(painter, QRectF(0, 0, size, size), codePoint, colour, size);
    return pixmap;
}

QIcon MaterialIconFont::icon(char32_t codePoint, const QColor& colour, int size)
{
    // Qt reports the highest ratio of the screens here, so the icon stays sharp on each of them.
    const double ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    return QIcon(pixmap(codePoint, colour, size, ratio));
}

QLabel* MaterialIconFont::label(char32_t codePoint, const QColor& colour, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFixedSize(size, size);
    label->setAlignment(Qt::AlignCenter);
    const double ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // The colour is fixed in the pixmap, so a later palette change does not recolour the label.
    label->setPixmap(pixmap(codePoint, colour, size, ratio));
    return label;
}

} // namespace zentavo
