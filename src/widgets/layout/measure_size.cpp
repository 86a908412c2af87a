/*
 * Wraps a child in a layout without margins, so that the wrapper's own resize events give the
 * child's space, and passes each new size on through a queued call.
 */
#include "widgets/layout/measure_size.h"

#include <QResizeEvent>
#include <QVBoxLayout>

namespace zentavo {

MeasureSize::MeasureSize(QWidget* child, OnChange onChange, QWidget* parent)
    : QWidget(parent)
    , child_(child)
    , onChange_(std::move(onChange))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child_);
}

void MeasureSize::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize size = event->size();
    // An empty lastSize_ equals no size, so the first resize is reported.
    if (lastSize_ == size)
        return;
    lastSize_ = size;
    QMetaObject::invokeMethod(
        this,
        [this, size] {
            if (onChange_)
                onChange_(size);
        },
        Qt::QueuedConnection);
}

namespace UIExtension {

QWidget* wrapMeasureSize(QWidget* element, MeasureSize::OnChange onChange)
{
    // The parent is read before the constructor's layout takes the element over.
    return new MeasureSize(element, std::move(onChange), element->parentWidget());
}

} // namespace UIExtension

} // namespace zentavo

#include "moc_measure_size.cpp"
