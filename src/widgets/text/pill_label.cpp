#include "widgets/text/pill_label.h"

#include "widgets/theme/kit_ink.h"

#include <QEvent>
#include <QStyle>

namespace zentavo {

PillLabel::PillLabel(const Look& look, QWidget* parent)
    : PillLabel(QString(), look, parent)
{
}

PillLabel::PillLabel(const QString& text, const Look& look, QWidget* parent)
    : PlainLabel(text, parent)
    , look_(look)
    , ground_(PaintedGround::under(this, look.fill, look.radius))
{
    setLook(look);
}

void PillLabel::setLook(const Look& look)
{
    look_ = look;
    ground_->setFill(look.fill);
    ground_->setRadius(look.radius, look.rounded);
    if (look.ink.isValid())
        KitInk::apply(this, look.ink);
    fit();
}

void PillLabel::setAlignment(Qt::Alignment alignment)
{
    QLabel::setAlignment(alignment);
    fit();
}

void PillLabel::changeEvent(QEvent* event)
{
    PlainLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange)
        fit();
}

// A label with a frame and no indent of its own sets its text in by half an "x" from each side
// it is aligned to and asks for a whole "x" more on that axis. The indent gives the half; the
// margin on the far side the rest, so that the hint and the text's place both stay.
void PillLabel::fit()
{
    const QMargins& padding = look_.padding;
    const bool framed
        = padding.left() > 0 || padding.top() > 0 || padding.right() > 0 || padding.bottom() > 0;
    const int x = fontMetrics().horizontalAdvance(u'x');
    const int near = x / 2;
    const int far = x - near;
    const Qt::Alignment side = QStyle::visualAlignment(layoutDirection(), alignment());
    QMargins room = padding;
    bool indented = false;
    if (framed) {
        if (side & Qt::AlignLeft)
            room.setRight(room.right() + far);
        if (side & Qt::AlignRight)
            room.setLeft(room.left() + far);
        if (side & Qt::AlignTop)
            room.setBottom(room.bottom() + far);
        if (side & Qt::AlignBottom)
            room.setTop(room.top() + far);
        indented = side & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignTop | Qt::AlignBottom);
    }
    setIndent(indented ? near : 0);
    setContentsMargins(room);
}

} // namespace zentavo

#include "moc_pill_label.cpp"
