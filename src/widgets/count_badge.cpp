#include "widgets/count_badge.h"

#include "widgets/status_badge.h"

#include <QHBoxLayout>

namespace zentavo {

CountBadge::CountBadge(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Hidden widgets take no room: the zero count leaves no gap beside a title.
    setVisible(false);
}

void CountBadge::setCount(int count)
{
    if (count == count_)
        return;
    count_ = count;
    delete badge_;
    badge_ = nullptr;
    if (count_ < 1) {
        setVisible(false);
        return;
    }
    badge_ = new StatusBadge({
        .text = QString::number(count_),
        .color = Qt::white,
        .bgColor = QColor::fromRgba(fill),
        .shape = StatusBadge::Shape::circle,
    });
    layout()->addWidget(badge_);
    setVisible(true);
}

} // namespace zentavo
