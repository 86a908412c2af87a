#include "ui/child_dashboard/screen_lock_icon.h"

#include "widgets/activity/activity_glyph.h"
#include "widgets/kit_palette.h"
#include "widgets/material_icon_font.h"

#include <QPainter>

namespace zentavo {

namespace {
constexpr int side = 24;
} // namespace

ScreenLockIcon::ScreenLockIcon(ValueStreamController<bool>* locked, QWidget* parent)
    : QWidget(parent)
    , source_(locked)
{
    setFixedSize(side, side);
    setObjectName(QStringLiteral("screen_lock_icon"));
    if (!locked)
        return;
    listener_ = locked->listen(this, [this](const std::optional<bool>& value) {
        locked_ = value.value_or(true);
        update();
    });
}

ScreenLockIcon::~ScreenLockIcon()
{
    if (source_)
        source_->removeListener(listener_);
}

void ScreenLockIcon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(rect());
    const QColor colour = KitPalette::color(locked_ ? KitPalette::red : KitPalette::orange);
    MaterialIconFont::paint(p, QRectF(rect()).adjusted(3, 3, -3, -3),
        locked_ ? ActivityGlyph::lock : ActivityGlyph::lockOpen, colour, side - 6);
}

} // namespace zentavo
