/*
 * Draws icons as text: a code point becomes a one-glyph string in the icon font, painted centred
 * in a box. The painter, pixmap, icon and label forms build on each other, so all of them pass
 * through font(), which triggers the single load attempt. The outcome of that attempt is kept for
 * the life of the process.
 */
#include "widgets/theme/material_icon_font.h"

#include "foundation/log_service.h"
#include "widgets/text/plain_label.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPainter>

namespace zentavo {

namespace {

// Where Debian's package puts the font, for a font configuration that does not list it.
const QString packagedFile
    = QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");

bool loadOnce()
{
    if (QFontDatabase::families().contains(MaterialIconFont::familyName))
        return true;
    // addApplicationFont gives -1 when the file cannot be loaded. The second look at the families
    // confirms that the file really provides the name font() asks for.
    if (QFontDatabase::addApplicationFont(packagedFile) >= 0
        && QFontDatabase::families().contains(MaterialIconFont::familyName))
        return true;
    LogService::instance().warnN(
        QStringLiteral("The Material icon font is not installed; icons draw as boxes"),
        DocumentMap { { QStringLiteral("methodName"), QStringLiteral("ensureLoaded") },
            { QStringLiteral("className"), QStringLiteral("MaterialIconFont") } });
    return false;
}

} // namespace

bool MaterialIconFont::ensureLoaded()
{
    // The static is set on the first call only, so a failure is remembered too: the warning is not
    // repeated, and a font installed later is not looked for again.
    static const bool loaded = loadOnce();
    return loaded;
}

QFont MaterialIconFont::font(double pixelSize)
{
    // The result is not needed here: a font is returned either way.
    ensureLoaded();
    QFont font(familyName);
    // Qt accepts only pixel sizes above 0; 0.3 rounds to 0 and is raised to 1.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    // Keeps Qt from taking a missing glyph out of some other font.
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QString MaterialIconFont::text(char32_t codePoint)
{
    return QString::fromUcs4(&codePoint, 1);
}

void MaterialIconFont::paint(
    QPainter& painter, const QRectF& box, char32_t codePoint, const QColor& colour, double pixelSize)
{
    // save and restore give the caller its own font and pen back.
    painter.save();
    painter.setFont(font(pixelSize));
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignCenter, text(codePoint));
    painter.restore();
}

QPixmap MaterialIconFont::pixmap(char32_t codePoint, const QColor& colour, int size, double devicePixelRatio)
{
    // Device pixels: size 24 at ratio 2.0 gives a side of 48.
    const int side = qMax(1, qRound(size * devicePixelRatio));
    QPixmap pixmap(side, side);
    // Set before the painter opens, so that painting is in logical pixels and the box below stays
    // 24 by 24 on the 48 pixel square.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's content is undefined until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paint(painter, QRectF(0, 0, size, size), codePoint, colour, size);
    return pixmap;
}

QIcon MaterialIconFont::icon(char32_t codePoint, const QColor& colour, int size)
{
    // Holds a normal and a double density pixmap, from which QIcon picks the one that suits the
    // screen.
    QIcon icon;
    icon.addPixmap(pixmap(codePoint, colour, size, 1.0));
    icon.addPixmap(pixmap(codePoint, colour, size, 2.0));
    return icon;
}

QLabel* MaterialIconFont::label(char32_t codePoint, const QColor& colour, int size, QWidget* parent)
{
    auto* label = new PlainLabel(parent);
    label->setFixedSize(size, size);
    label->setAlignment(Qt::AlignCenter);
    // The ratio is read once, when the label is made.
    label->setPixmap(pixmap(codePoint, colour, size, label->devicePixelRatioF()));
    return label;
}

} // namespace zentavo
