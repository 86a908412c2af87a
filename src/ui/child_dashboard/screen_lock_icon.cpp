/*
 * Draws a round white badge with a padlock on it and repaints it whenever the locked stream
 * delivers a value. The listener only stores the flag and asks for an update; paintEvent() then
 * picks the glyph and colour from it. The stream is held by raw pointer and used again in the
 * destructor, so it must outlive the icon.
 */
#include "ui/child_dashboard/screen_lock_icon.h"

#include "widgets/activity/activity_glyph.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"

#include <QPainter>

namespace zentavo {

namespace {
constexpr int side = 36;
// Inset on both sides: 36 - 2 * 5 leaves a glyph of 26.
constexpr int glyphInset = 5;
// The open padlock is faint: the session runs and nothing needs the child's attention.
constexpr double openOpacity = 0.2;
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
        // A stream without a value counts as locked, like the initial state.
        locked_ = value.value_or(true);
        update();
    });
}

ScreenLockIcon::~ScreenLockIcon()
{
    if (source_)
        source_->removeListener(listener_);
}

QSize ScreenLockIcon::sizeHint() const
{
    return QSize(side, side);
}

void ScreenLockIcon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(KitPalette::color(KitPalette::white));
    p.drawEllipse(rect());
    const QColor colour = locked_ ? KitPalette::color(KitPalette::red)
                                  : KitPalette::withAlpha(KitPalette::lockAmber, openOpacity);
    MaterialIconFont::paint(p, QRectF(rect()).adjusted(glyphInset, glyphInset, -glyphInset, -glyphInset),
        locked_ ? ActivityGlyph::lock : ActivityGlyph::lockOpen, colour, side - 2 * glyphInset);
}

} // namespace zentavo

#include "moc_screen_lock_icon.cpp"
