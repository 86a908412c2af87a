/*
 * Stacks a small grey caption 2 px above a view, both left-aligned at their own width, and offers
 * wrapping only when a label exists.
 */
#include "widgets/layout/labeled_container.h"

#include "widgets/text/plain_label.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zentavo {

LabeledContainer::LabeledContainer(const QString& label, QWidget* child, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* caption = new PlainLabel(label, this);
    caption->setStyleSheet(QStringLiteral("color:#6B7280;font-size:12px;"));
    column->addWidget(caption, 0, Qt::AlignLeft);
    column->addWidget(child, 0, Qt::AlignLeft);
}

QWidget* LabeledContainer::wrapLabel(QWidget* view, const std::optional<QString>& label)
{
    // A label that is set but empty still wraps. The container takes over the view's current
    // parent, so the view must not be null here.
    if (!label)
        return view;
    return new LabeledContainer(*label, view, view->parentWidget());
}

} // namespace zentavo

#include "moc_labeled_container.cpp"
