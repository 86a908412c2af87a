#include "widgets/activity/turning_glyph.h"

#include "widgets/overlay/toast_presenter.h"
#include "widgets/theme/material_icon_font.h"

#include <QPainter>
#include <QVariantAnimation>

namespace zentavo {

TurningGlyph::TurningGlyph(char32_t glyph, const QColor& colour, int size, int periodMs, QWidget* parent)
    : QWidget(parent)
    , glyph_(glyph)
    , colour_(colour)
{
    setFixedSize(size, size);
    if (ToastPresenter::reducedMotion())
        return;
    turn_ = new QVariantAnimation(this);
    turn_->setStartValue(0.0);
    turn_->setEndValue(360.0);
    turn_->setDuration(periodMs);
    turn_->setLoopCount(-1);
    connect(turn_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    turn_->start();
}

bool TurningGlyph::isTurning() const
{
    return turn_ && turn_->state() == QAbstractAnimation::Running;
}

void TurningGlyph::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    if (turn_)
        p.rotate(turn_->currentValue().toDouble());
    p.translate(-width() / 2.0, -height() / 2.0);
    MaterialIconFont::paint(p, QRectF(rect()), glyph_, colour_, width());
}

} // namespace zentavo

#include "moc_turning_glyph.cpp"
