#include "widgets/chips/chip_list.h"

#include "widgets/layout/flow_layout.h"
#include "widgets/layout/ui_extension.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_text_style.h"

#include <QHBoxLayout>
#include <QLabel>

namespace zentavo::ChipList {

FlowLayout* makeFlow(QWidget* list, int horizontalSpacing, int verticalSpacing)
{
    auto* flow = new FlowLayout(list, horizontalSpacing, verticalSpacing);
    flow->setContentsMargins(0, 0, 0, 0);
    return flow;
}

QLabel* makeEmptyDash(bool bold, QWidget* parent)
{
    auto* dash = new PlainLabel(QStringLiteral("\u2014"), parent);
    dash->setObjectName(QStringLiteral("chip_list_empty"));
    const QColor colour = QColor::fromRgba(textColour);
    (bold ? KitTextStyle::boldFace(14, colour) : KitTextStyle::regular(14, colour)).applyTo(dash);
    return dash;
}

QWidget* makeChip(QWidget* symbol, QLabel* label, std::function<void()> onTap)
{
    auto* chip = new QWidget;
    chip->setObjectName(QStringLiteral("chip"));
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(4);
    if (symbol)
        row->addWidget(symbol, 0, Qt::AlignVCenter);
    label->setWordWrap(false);
    row->addWidget(label, 0, Qt::AlignVCenter);
    if (!onTap)
        return chip;
    return UIExtension::wrapInkWell(chip, std::move(onTap),
        UIExtension::InkWellOptions { .borderRadius = 12, .hoverColor = QColor::fromRgba(hoverColour) });
}

} // namespace zentavo::ChipList
