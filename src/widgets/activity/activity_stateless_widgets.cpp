/*
 * Paints round status badges in code and maps an activity status to one of them. The four
 * accessors share one drawing helper and differ in fill colour and glyph. Each keeps its pixmap in
 * a function-local static, so callers receive references that stay valid until the program ends,
 * and the drawing happens on first request. The label builder picks its picture through the status
 * mapping.
 */
#include "widgets/activity/activity_stateless_widgets.h"

#include "foundation/enum_traits.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>

namespace zentavo {

namespace {

constexpr int statusIconPadding = 2;
constexpr int statusIconGlyphSize = 16;
constexpr QRgb statusIconCompletedGreen = 0xFF9CCB3B;
constexpr char32_t statusIconCheckCircleGlyph = 0xe86c;
constexpr char32_t statusIconReplayGlyph = 0xe042;
constexpr char32_t statusIconHourglassGlyph = 0xe88b;

// Allocates in device pixels but paints in logical ones: at a ratio of 1.5 the pixmap holds 30 x
// 30 pixels while the circle is still drawn as 20 x 20. A glyph of 16 with padding 2 on both sides
// fills that 20 exactly.
QPixmap statusIconCircleIcon(QRgb fill, char32_t glyph)
{
    const double ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    const int side = ActivityStatelessWidgets::size;
    QPixmap pixmap(qRound(side * ratio), qRound(side * ratio));
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap has undefined content, so without this the corners outside the circle could
    // show garbage.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(KitPalette::color(fill));
    painter.drawEllipse(QRectF(0, 0, side, side));
    MaterialIconFont::paint(painter,
        QRectF(statusIconPadding, statusIconPadding, statusIconGlyphSize, statusIconGlyphSize), glyph,
        KitPalette::color(KitPalette::white), statusIconGlyphSize);
    return pixmap;
}

} // namespace

const QPixmap& ActivityStatelessWidgets::completedIcon()
{
    static const QPixmap icon = statusIconCircleIcon(statusIconCompletedGreen, statusIconCheckCircleGlyph);
    return icon;
}

const QPixmap& ActivityStatelessWidgets::rejectedIcon()
{
    static const QPixmap icon = statusIconCircleIcon(KitPalette::orange, statusIconReplayGlyph);
    return icon;
}

const QPixmap& ActivityStatelessWidgets::approvalRequiredIcon()
{
    static const QPixmap icon = statusIconCircleIcon(KitPalette::pink, MaterialGlyph::accessTime);
    return icon;
}

const QPixmap& ActivityStatelessWidgets::toDoIcon()
{
    static const QPixmap icon = statusIconCircleIcon(KitPalette::brandBlue, statusIconHourglassGlyph);
    return icon;
}

const QPixmap& ActivityStatelessWidgets::iconFor(ActivityStatusEnum status)
{
    switch (status) {
    case ActivityStatusEnum::rejected:
        return rejectedIcon();
    case ActivityStatusEnum::approval_required:
        return approvalRequiredIcon();
    case ActivityStatusEnum::approved:
        return completedIcon();
    default:
        return toDoIcon();
    }
}

QLabel* ActivityStatelessWidgets::label(ActivityStatusEnum status, QWidget* parent)
{
    auto* label = new PlainLabel(parent);
    label->setObjectName(QStringLiteral("status_icon_") + valueName(status));
    label->setPixmap(iconFor(status));
    label->setFixedSize(size, size);
    return label;
}

} // namespace zentavo
