/*
 * Draws a session's status as a dot or a clock glyph and animates its scale. The constructor and
 * setStatus decide through SessionStatusLook::isLive whether a pulse is wanted, and runSwing
 * starts the clock only if the widget is also visible. Each finished swing flips the direction and
 * calls runSwing again, so the pulse is a chain of single swings that showEvent resumes and
 * hideEvent halts. paintEvent reads just status_ and scale_.
 */
#include "widgets/sessions/device_status_icon.h"

#include "widgets/sessions/session_status_look.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"

#include <QPainter>

namespace zentavo {

DeviceStatusIcon::DeviceStatusIcon(SessionStatusEnum status, QWidget* parent)
    : QWidget(parent)
    , status_(status)
    , pulse_(
          this, swingMs,
          [this](double t) {
              // With t at 0.5 a growing swing gives 0.6 + 0.4 * 0.5 = 0.8; with t at 0.25 a
              // shrinking one gives 1.0 - 0.1 = 0.9.
              scale_ = growing_ ? smallest + (1.0 - smallest) * t : 1.0 - (1.0 - smallest) * t;
              update();
          },
          [this] {
              growing_ = !growing_;
              runSwing();
          })
{
    setObjectName(QStringLiteral("device_status_icon"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    applySize();
    if (SessionStatusLook::isLive(status_))
        startPulse();
}

void DeviceStatusIcon::setStatus(SessionStatusEnum status)
{
    if (status == status_)
        return;
    // Read before status_ is overwritten: going from one live status to another must start
    // nothing, or the dot would jump back to its smallest size.
    const bool wasLive = SessionStatusLook::isLive(status_);
    status_ = status;
    const bool live = SessionStatusLook::isLive(status_);
    if (!wasLive && live)
        startPulse();
    else if (wasLive && !live)
        stopPulse();
    // Must follow the assignment of status_, which sizeHint reads.
    applySize();
    update();
}

QSize DeviceStatusIcon::sizeHint() const
{
    return status_ == SessionStatusEnum::FINISHED_NORMAL ? QSize(0, 0) : QSize(iconSize, iconSize);
}

void DeviceStatusIcon::applySize()
{
    setFixedSize(sizeHint());
}

void DeviceStatusIcon::startPulse()
{
    pulsing_ = true;
    growing_ = true;
    scale_ = smallest;
    runSwing();
}

void DeviceStatusIcon::stopPulse()
{
    // Cleared before the clock stops, so runSwing cannot start another swing.
    pulsing_ = false;
    pulse_.stop();
    growing_ = true;
    scale_ = 1.0;
}

void DeviceStatusIcon::runSwing()
{
    // An icon out of sight keeps its place in the swing and goes on when shown again.
    if (pulsing_ && isVisible())
        pulse_.start();
}

void DeviceStatusIcon::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (pulsing_ && !pulse_.isRunning())
        runSwing();
}

void DeviceStatusIcon::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    pulse_.stop();
}

void DeviceStatusIcon::paintEvent(QPaintEvent*)
{
    if (status_ == SessionStatusEnum::FINISHED_NORMAL)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = status_ == SessionStatusEnum::LIVE_OFFLINE
        ? KitPalette::color(KitPalette::orange)
        : (status_ == SessionStatusEnum::LIVE ? KitPalette::color(KitPalette::switchGreen)
                                              : KitPalette::color(KitPalette::red));
    // At scale 0.6 the side is 12, so in the 20 px widget the box starts at 4, 4 and stays
    // centred.
    const double side = iconSize * scale_;
    const QRectF box((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    if (status_ == SessionStatusEnum::LIVE || status_ == SessionStatusEnum::LIVE_OFFLINE) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        // The filled circle glyph sits inside its square with a margin of a twelfth.
        painter.drawEllipse(box.adjusted(side / 12, side / 12, -side / 12, -side / 12));
        return;
    }
    MaterialIconFont::paint(painter, box, MaterialGlyph::lockClock, colour, side);
}

} // namespace zentavo

#include "moc_device_status_icon.cpp"
