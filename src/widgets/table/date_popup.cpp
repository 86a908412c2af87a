/*
 * Edits a private working range through preset radios and a calendar, and turns it into at most
 * one filter pair on apply. A radio click goes through choose(), which updates the range, stores a
 * copy in the menu and redraws. The calendar works on the same range directly, and its date
 * signals only trigger the store. Cancel just hides the menu, while apply commits the temporary
 * choice before passing a copy on.
 */
#include "widgets/table/date_popup.h"

#include "foundation/custom_date_range.h"
#include "foundation/time_service.h"
#include "widgets/buttons/custom_menu.h"
#include "widgets/fields/calendar_widget.h"
#include "widgets/fields/radio_widget_field.h"
#include "widgets/table/table_filter_parts.h"
#include "widgets/text/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zentavo {

DatePopup::DatePopup(Params params, CustomMenu& menu, const TimeService& timeService, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , menu_(&menu)
    , timeService_(timeService)
{
    setObjectName(QStringLiteral("date_popup"));
    // The choice kept in the menu wins over the applied filter, because it may hold edits not yet
    // applied. The cast finds it only under the exact type that remember() stores; otherwise it
    // gives null and the next source is tried. Both sources are copied, so editing here leaves
    // them untouched.
    if (const auto* kept = std::any_cast<std::shared_ptr<CustomDateRange>>(&menu.selectedValue()))
        working_ = (*kept)->copyWith();
    else if (params_.current && params_.current->last().isDateRange())
        working_ = params_.current->last().dateRange().copyWith();
    else
        working_ = std::make_unique<CustomDateRange>();
    // A day picked in the calendar is part of the unapplied choice too.
    QObject::connect(working_.get(), &CustomDateRange::tempStartDateChanged, this, [this] { remember(); });
    QObject::connect(working_.get(), &CustomDateRange::tempEndDateChanged, this, [this] { remember(); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* heading = new PlainLabel(params_.title.value_or(QString()), this);
    heading->setStyleSheet(QStringLiteral("font-weight:bold;font-size:16px;"));
    column->addWidget(heading);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* body = new QWidget(scroll);
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    auto* options = new QWidget(body);
    auto* optionColumn = new QVBoxLayout(options);
    optionColumn->setContentsMargins(0, 0, 0, 0);
    optionColumn->setSpacing(0);
    for (const DateSelectionType type : params_.selectionTypes) {
        // The radio's bool is ignored: choose() uses the captured type and refresh() then sets
        // every radio, so clicking the chosen one again leaves it on.
        auto* radio
            = new RadioWidgetField(RadioWidgetField::Params { .value = working_->tempSelectionType() == type,
                                       .onChanged = [this, type](bool) { choose(type); },
                                       .text = title(type) },
                options);
        radios_.append({ type, radio });
        optionColumn->addWidget(radio);
    }
    optionColumn->addStretch(1);
    options->setFixedWidth(narrowWidth - 16);
    row->addWidget(options, 0, Qt::AlignTop);
    calendarSlot_ = new QWidget(body);
    auto* calendarColumn = new QVBoxLayout(calendarSlot_);
    calendarColumn->setContentsMargins(0, 0, 0, 0);
    row->addWidget(calendarSlot_, 1);
    scroll->setWidget(body);
    scroll->setMinimumHeight(420);
    column->addWidget(scroll, 1);
    column->addWidget(TableFilterParts::cancelApplyRow(
        this,
        [this] {
            if (menu_)
                menu_->hideOverlay();
        },
        [this] { apply(); }));
    refresh();
}

// Defined here because the unique_ptr member needs the complete CustomDateRange, which the header
// only forward-declares.
DatePopup::~DatePopup() = default;

bool DatePopup::showsCalendar(DateSelectionType type)
{
    return type == DateSelectionType::on || type == DateSelectionType::before
        || type == DateSelectionType::after || type == DateSelectionType::date_range;
}

void DatePopup::choose(DateSelectionType type)
{
    working_->updateSelection(type, timeService_.now());
    // Called outright because the connected signals report dates, and a new type need not move
    // either date.
    remember();
    refresh();
}

void DatePopup::remember()
{
    // The menu gets a fresh copy each time, so later edits to working_ show up there only through
    // another call.
    if (menu_)
        menu_->setSelectedValue(std::shared_ptr<CustomDateRange>(working_->copyWith()));
}

void DatePopup::refresh()
{
    for (const auto& [type, radio] : radios_)
        radio->setValue(working_->tempSelectionType() == type);
    const bool side = showsCalendar(working_->tempSelectionType());
    // The calendar is built on first need and then kept; hiding its slot is enough. It can hold
    // the raw pointer because working_ is not replaced after the constructor.
    if (side && !calendar_) {
        calendar_ = new CalendarWidget(working_.get(), timeService_, calendarSlot_);
        calendarSlot_->layout()->addWidget(calendar_);
    }
    calendarSlot_->setVisible(side);
    setFixedWidth(side ? wideWidth : narrowWidth);
}

void DatePopup::apply()
{
    // Stays empty for any_time or an invalid choice, and the empty list is still passed to
    // applyAndClose().
    QList<TableFilter> pairs;
    if (working_->isTempSelectionValid() && working_->tempSelectionType() != DateSelectionType::any_time) {
        // Must come before copyWith(), so that the copy in the pair carries the saved state.
        working_->onSaveFilter();
        pairs.append(TableFilter(params_.title.value_or(QString()),
            FilterValue(std::shared_ptr<const CustomDateRange>(working_->copyWith()))));
    }
    TableFilterParts::applyAndClose(menu_, params_.onApply, pairs);
}

} // namespace zentavo

#include "moc_date_popup.cpp"
