#include "widgets/badges/count_badge.h"

#include <QHBoxLayout>

namespace zentavo {

CountBadge::CountBadge(QWidget* parent)
    : CountBadge(
        StatusBadge::Params {
            .color = Qt::white,
            .bgColor = QColor::fromRgba(fill),
            .shape = StatusBadge::Shape::circle,
        },
        parent)
{
}

CountBadge::CountBadge(StatusBadge::Params look, QWidget* parent)
    : QWidget(parent)
    , look_(std::move(look))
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
    StatusBadge::Params params = look_;
    params.text = QString::number(count_);
    badge_ = new StatusBadge(std::move(params));
    layout()->addWidget(badge_);
    // Shown with the counter at once, not a turn later as a layout shows late arrivals.
    badge_->show();
    setVisible(true);
}

} // namespace zentavo

#include "moc_count_badge.cpp"
