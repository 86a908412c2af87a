/*
 * Renders single characters of an icon font into transparent pixmaps, which icon() wraps for use
 * in widgets.
 */
#include "widgets/theme/awesome_icons.h"

#include <QGuiApplication>
#include <QPainter>

namespace zentavo {

QFont AwesomeIcons::font(int pixelSize)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    // Without merging, Qt does not take a glyph this family lacks from another font.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QPixmap AwesomeIcons::pixmap(Glyph glyph, const QColor& colour, int size)
{
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // At ratio 2, size 16 allocates 32 by 32 device pixels, while the painting below still counts
    // in 16 logical ones.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font(size));
    painter.setPen(colour);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, text(glyph));
    return pixmap;
}

QIcon AwesomeIcons::icon(Glyph glyph, const QColor& colour, int size)
{
    return QIcon(pixmap(glyph, colour, size));
}

} // namespace zentavo
