/*
 * Lays out a title, an optional help icon and an optional description beside a SwitchField, and
 * makes the whole row work that switch. The row holds no value of its own: value() and setValue()
 * pass through to the switch, and a click on the row ends in its toggle(). Changes come back
 * through the lambda given to the switch, which hands them to the owner's onChanged.
 */
#include "widgets/fields/switch_text_field.h"

#include "widgets/text/advanced_tooltip.h"
#include "widgets/text/help_icon.h"
#include "widgets/text/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace zentavo {

SwitchTextField::SwitchTextField(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("switch_text_field"));
    // Hover makes Qt repaint the row when the mouse enters or leaves, which paintEvent relies on
    // to draw and clear its highlight.
    setAttribute(Qt::WA_Hover, !params_.readOnly);
    if (!params_.readOnly)
        setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 4, 0);
    row->setSpacing(8);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(4);
    title_ = new PlainLabel(params_.title, this);
    title_->setObjectName(QStringLiteral("switch_title"));
    title_->setWordWrap(true);
    params_.titleStyle.applyTo(title_);
    // Room for two lines of text and 2 pixels to spare: a line spacing of 20 gives 42. It is
    // measured after the style is applied, since the font decides it.
    title_->setMaximumHeight(title_->fontMetrics().lineSpacing() * 2 + 2);
    // As wide as its text when there is room, wrapping onto a second line when there is not, so
    // the help icon follows the text.
    title_->setMaximumWidth(title_->fontMetrics().horizontalAdvance(params_.title) + 2);
    titleLine->addWidget(title_, 1);
    if (params_.tooltip) {
        auto* help = makeHelpIcon(*params_.tooltip, this);
        titleLine->addWidget(help, 0, Qt::AlignVCenter);
    }
    // The title takes the room first; what is left after its text goes here.
    titleLine->addStretch(0);
    column->addLayout(titleLine);
    if (!params_.description.isEmpty()) {
        column->addSpacing(4);
        description_ = new PlainLabel(params_.description, this);
        description_->setObjectName(QStringLiteral("switch_description"));
        description_->setWordWrap(true);
        KitTextStyle::regular(13, KitPalette::color(KitPalette::descriptionGrey)).applyTo(description_);
        column->addWidget(description_);
        column->addSpacing(5);
    }
    row->addLayout(column, 1);
    switch_ = new SwitchField(
        SwitchField::Params {
            .value = params_.value,
            .onChanged =
                [this](bool value) {
                    if (params_.onChanged)
                        params_.onChanged(value);
                },
            .readOnly = params_.readOnly,
            .confirmChange = params_.confirmChange,
            .padding = params_.padding,
        },
        this);
    // The switch shows no text itself, so it takes the title as its name; with an empty title the
    // accessible interface falls back to the texts shown in this row.
    switch_->setAccessibleName(params_.title);
    if (!params_.description.isEmpty())
        switch_->setAccessibleDescription(params_.description);
    row->addWidget(switch_, 0, Qt::AlignVCenter);
}

bool SwitchTextField::value() const
{
    return switch_->value();
}

void SwitchTextField::setValue(bool value)
{
    switch_->setValue(value);
}

void SwitchTextField::paintEvent(QPaintEvent*)
{
    if (params_.readOnly || !underMouse())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(KitPalette::color(KitPalette::accentBlue, 0.1));
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

void SwitchTextField::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press makes Qt send the matching release here; a refused one goes on to the
    // parent.
    event->setAccepted(event->button() == Qt::LeftButton && !params_.readOnly);
}

void SwitchTextField::mouseReleaseEvent(QMouseEvent* event)
{
    // The release must still be inside the row, so dragging off it before letting go cancels the
    // click.
    if (event->button() == Qt::LeftButton && !params_.readOnly
        && rect().contains(event->position().toPoint())) {
        // Going through toggle() keeps confirmChange in force for clicks on the row too.
        switch_->toggle();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace zentavo

#include "moc_switch_text_field.cpp"
