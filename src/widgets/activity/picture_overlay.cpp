/*
 * Positions a picture and up to three marks by hand, without a layout. The setters adopt a mark
 * and then call place(), which also runs on each resize and layout request and computes every
 * geometry afresh. The pointers are QPointers, so a child deleted elsewhere is skipped.
 */
#include "widgets/activity/picture_overlay.h"

#include <QEvent>

#include <algorithm>

namespace zentavo {

namespace {

// A mark of fixed size without a size hint of its own is placed at its fixed size.
QSize markSize(const QWidget* mark)
{
    // A plain widget without a layout has the hint (-1, -1), while setFixedSize(16, 16) also sets
    // the minimum, so the result is 16 by 16.
    return mark->sizeHint().expandedTo(mark->minimumSize());
}

} // namespace

PictureOverlay::PictureOverlay(QWidget* picture, QWidget* parent)
    : QWidget(parent)
    , picture_(picture)
{
    picture->setParent(this);
}

void PictureOverlay::setBottom(QWidget* mark, int inset)
{
    mark->setParent(this);
    bottom_ = mark;
    inset_ = inset;
    place();
}

void PictureOverlay::setCentre(QWidget* mark)
{
    mark->setParent(this);
    centre_ = mark;
    place();
}

void PictureOverlay::setCorner(QWidget* mark, int overhang)
{
    mark->setParent(this);
    corner_ = mark;
    // A negative overhang would make the picture larger than the overlay.
    overhang_ = std::max(0, overhang);
    place();
}

void PictureOverlay::resizeEvent(QResizeEvent*)
{
    place();
}

bool PictureOverlay::event(QEvent* event)
{
    // A mark whose content changed (the badge's text) asks for a new place.
    if (event->type() == QEvent::LayoutRequest)
        place();
    return QWidget::event(event);
}

void PictureOverlay::place()
{
    if (picture_)
        picture_->setGeometry(rect().adjusted(0, 0, -overhang_, -overhang_));
    if (bottom_) {
        const int h = bottom_->sizeHint().height();
        // At width 48 and inset 4, a hint of 60 is cut to 40.
        const int w = std::min(bottom_->sizeHint().width(), width() - 2 * inset_);
        bottom_->setGeometry(inset_, height() - inset_ - h, std::max(0, w), h);
        bottom_->raise();
    }
    if (centre_) {
        const QSize s = markSize(centre_);
        centre_->setGeometry((width() - s.width()) / 2, (height() - s.height()) / 2, s.width(), s.height());
        centre_->raise();
    }
    if (corner_) {
        const QSize s = markSize(corner_);
        corner_->setGeometry(width() - s.width(), height() - s.height(), s.width(), s.height());
        corner_->raise();
    }
}

} // namespace zentavo

#include "moc_picture_overlay.cpp"
