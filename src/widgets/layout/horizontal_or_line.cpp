#include "widgets/layout/horizontal_or_line.h"

#include "widgets/text/plain_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

namespace zentavo {

namespace {
QWidget* orLineSide(double thickness, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("horizontal_or_line_side"));
    line->setFixedHeight(std::max(1, qRound(thickness)));
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The divider colour of the kit's lists.
    line->setStyleSheet(
        QStringLiteral("#horizontal_or_line_side { background: rgba(0, 0, 0, 31); border: none; }"));
    return line;
}
} // namespace

HorizontalOrLine::HorizontalOrLine(
    const QString& label, double thickness, std::optional<KitTextStyle> style, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    left_ = orLineSide(thickness, this);
    label_ = new PlainLabel(label, this);
    label_->setObjectName(QStringLiteral("horizontal_or_line_label"));
    const KitTextStyle shown = style.value_or(KitTextStyle::regular(14, QColor::fromRgba(0xFF6B7280)));
    shown.applyTo(label_);
    // Also as the label's own style sheet: a style sheet on an enclosing widget (a scrolling form)
    // would otherwise replace the palette's colour.
    label_->setStyleSheet(QStringLiteral("#horizontal_or_line_label { %1 }").arg(shown.css()));
    right_ = orLineSide(thickness, this);
    row->addWidget(left_, 1, Qt::AlignVCenter);
    row->addWidget(label_, 0, Qt::AlignVCenter);
    row->addWidget(right_, 1, Qt::AlignVCenter);
}

} // namespace zentavo

#include "moc_horizontal_or_line.cpp"
