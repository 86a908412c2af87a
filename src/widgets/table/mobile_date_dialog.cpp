/*
 * Shows a calendar in a popup for choosing dates on a small layout. The calendar edits the
 * dialog's own copy of the given range, so the caller's range stays as it was whichever way the
 * dialog closes. Both buttons end in BlurredPopup::close(), and only the apply button passes a
 * result.
 */
#include "widgets/table/mobile_date_dialog.h"

#include "foundation/custom_date_range.h"
#include "foundation/loc_key.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/fields/calendar_widget.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zentavo {

MobileDateDialog::MobileDateDialog(
    const CustomDateRange& range, const TimeService& timeService, QWidget* parent)
    : QWidget(parent)
    , selected_(range.copyWith())
{
    setObjectName(QStringLiteral("mobile_date_dialog"));
    setAutoFillBackground(true);
    // The selector repeats the object name set above, so the two must change together. It also
    // keeps the white background and the rounding from spreading to the child widgets.
    setStyleSheet(QStringLiteral("#mobile_date_dialog{background:white;border-radius:12px;}"));
    auto* column = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    auto* heading
        = new PlainLabel(LocKey(QStringLiteral("table_widget"), QStringLiteral("select_date")).text(), this);
    heading->setStyleSheet(QStringLiteral("font-weight:bold;font-size:16px;"));
    header->addWidget(heading, 1);
    header->addWidget(new ZtIconButton(
        ZtIconButton::Params { .icon = KitIcons::icon(KitIcons::Kind::Close, QColor::fromRgba(0xFF212537)),
            .onPressed = [this] { BlurredPopup::close(this); },
            .id = QStringLiteral("tid_mobile_date_close") },
        this));
    column->addLayout(header);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Without a selector this background also reaches the widgets inside the scroll area, the
    // calendar among them.
    scroll->setStyleSheet(QStringLiteral("background:#F3F4F6;"));
    // The calendar receives a plain pointer to the copy, so picked days land in selected_ directly
    // and apply has nothing to collect.
    scroll->setWidget(new CalendarWidget(selected_.get(), timeService, scroll));
    scroll->setMinimumHeight(360);
    column->addWidget(scroll, 1);
    column->addWidget(new ProgressButton(
        ProgressButton::Params { .id = QStringLiteral("table_widget::apply_date"),
            .onPressed = [this] { BlurredPopup::close(this, QVariant(true)); },
            .styles = ButtonStyles::PRIMARY(),
            .text = LocKey(QStringLiteral("table_widget"), QStringLiteral("apply_date")).text().toUpper() },
        this));
}

} // namespace zentavo

#include "moc_mobile_date_dialog.cpp"
