#include "widgets/state/focus_ring.h"

#include "widgets/theme/kit_palette.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace zentavo {

FocusRing::FocusRing(QWidget* target, double radius)
    : QWidget(target)
    , target_(target)
    , radius_(radius)
{
    setObjectName(QStringLiteral("focus_ring"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    target_->installEventFilter(this);
}

FocusRing* FocusRing::attach(QWidget* target, double radius)
{
    if (!target)
        return nullptr;
    if (FocusRing* ring = of(target)) {
        ring->setRadius(radius);
        return ring;
    }
    return new FocusRing(target, radius);
}

FocusRing* FocusRing::of(const QWidget* target)
{
    return target ? target->findChild<FocusRing*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void FocusRing::setRadius(double radius)
{
    radius_ = radius;
    update();
}

bool FocusRing::shownFor(Qt::FocusReason reason) const
{
    // The keys moved the focus here; or the program did (a page that changed, a dialog that
    // opened) while the person works this window with the keys. After a click the program's
    // own moves draw no ring either, as Qt's own focus mark does not.
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
        return true;
    return reason != Qt::MouseFocusReason && target_->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != target_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (shownFor(static_cast<QFocusEvent*>(event)->reason())) {
            setGeometry(target_->rect());
            raise();
            show();
        }
        break;
    case QEvent::FocusOut:
        hide();
        break;
    case QEvent::Resize:
        setGeometry(target_->rect());
        break;
    case QEvent::ChildAdded:
        // A child added later would cover the ring.
        if (isVisible())
            raise();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const QRectF box = QRectF(rect()).adjusted(width / 2.0, width / 2.0, -width / 2.0, -width / 2.0);
    const double radius = std::max(0.0, std::min(radius_, std::min(box.width(), box.height()) / 2.0));
    painter.setPen(QPen(QColor::fromRgba(KitPalette::accentBlue), width));
    painter.drawRoundedRect(box, radius, radius);
    // A white line inside the blue one, so the ring shows on a control filled with the same
    // blue (the kit's primary buttons) as it does on a white card.
    const double inner = width / 2.0 + innerWidth / 2.0;
    const QRectF innerBox = box.adjusted(inner, inner, -inner, -inner);
    const double innerRadius = std::max(0.0, radius - inner);
    painter.setPen(QPen(QColor::fromRgba(KitPalette::white), innerWidth));
    painter.drawRoundedRect(innerBox, innerRadius, innerRadius);
}

} // namespace zentavo

#include "moc_focus_ring.cpp"
