#include "widgets/fields/calendar_widget.h"

#include "foundation/current_time_zone.h"
#include "foundation/custom_date_range.h"
#include "foundation/date_formatter.h"
#include "foundation/loc_key.h"
#include "foundation/time_service.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/month_grid.h"
#include "widgets/theme/kit_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zentavo {

namespace {
constexpr qint64 dayMs = 24LL * 60 * 60 * 1000;
constexpr qint64 ninetyDaysMs = 7776000000LL;

QLabel* calendarIcon()
{
    auto* icon = new QLabel;
    icon->setPixmap(KitIcons::icon(KitIcons::Kind::Calendar, MonthGrid::accent, 20).pixmap(20, 20));
    return icon;
}

QString formatted(const std::optional<QDateTime>& dateTime)
{
    if (!dateTime)
        return {};
    return DateFormatter::getDateFormat(QStringLiteral("d MMMM yyyy"), QStringLiteral("en"))
        .format(*dateTime);
}

Timestamp plusMs(const Timestamp& t, qint64 ms)
{
    return Timestamp::fromMillisecondsSinceEpoch(t.toMillisecondsSinceEpoch() + ms);
}
} // namespace

CalendarWidget::CalendarWidget(CustomDateRange* store, const TimeService& timeService, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , timeService_(timeService)
{
    const bool range = store->tempSelectionType() == DateSelectionType::date_range;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* linkRow = new QHBoxLayout;
    linkRow->addStretch();
    auto* linkText
        = new QLabel(QStringLiteral("<u>%1</u>")
                         .arg(LocKey(QStringLiteral("filter"), QStringLiteral("button_clear_selection"))
                                  .text()
                                  .toHtmlEscaped()));
    linkText->setStyleSheet(QStringLiteral("color: #027CC8;"));
    clear_ = new InkWellT(
        linkText, [this] { clearSelection(); }, QStringLiteral("tid_clear"));
    linkRow->addWidget(clear_);
    column->addLayout(linkRow);
    column->addSpacing(18);
    auto* fields = new QHBoxLayout;
    fields->setSpacing(10);
    from_ = new InputField(InputField::Params {
        .id = QStringLiteral("tid_calendar_from"),
        .label = range ? QStringLiteral("Date from:") : QStringLiteral("Select Date"),
        .readOnly = true,
        .suffix = calendarIcon(),
    });
    fields->addWidget(from_, 1);
    to_ = new InputField(InputField::Params {
        .id = QStringLiteral("tid_calendar_to"),
        .label = QStringLiteral("Date to:"),
        .readOnly = true,
        .suffix = calendarIcon(),
    });
    to_->setVisible(range);
    fields->addWidget(to_, 1);
    column->addLayout(fields);
    grid_ = new MonthGrid;
    column->addWidget(grid_);
    column->addStretch();
    connect(grid_, &MonthGrid::dayTapped, this, &CalendarWidget::tapDay);
    connect(grid_, &MonthGrid::rangeChosen, this, &CalendarWidget::chooseRange);
    for (auto signal : { &CustomDateRange::tempStartDateChanged, &CustomDateRange::tempEndDateChanged,
             &CustomDateRange::tempSelectionTypeChanged })
        connect(store, signal, this, &CalendarWidget::rerender);
    rerender();
}

QDateTime CalendarWidget::normalize(const QDateTime& dateTime)
{
    const QDateTime local = dateTime.toTimeZone(CurrentTimeZone::zone());
    return QDateTime(local.date(), QTime(0, 0), CurrentTimeZone::zone());
}

QDate CalendarWidget::dayOf(const Timestamp& timestamp)
{
    return CurrentTimeZone::fromMilliseconds(timestamp.toMillisecondsSinceEpoch()).date();
}

Timestamp CalendarWidget::midnightOf(QDate day)
{
    return Timestamp::fromDateTime(QDateTime(day, QTime(0, 0), CurrentTimeZone::zone()));
}

std::optional<QDate> CalendarWidget::chosenDay() const
{
    if (store_->tempSelectionType() == DateSelectionType::before) {
        if (!store_->tempEndDate())
            return std::nullopt;
        return dayOf(plusMs(*store_->tempEndDate(), -dayMs));
    }
    if (!store_->tempStartDate())
        return std::nullopt;
    return dayOf(*store_->tempStartDate());
}

void CalendarWidget::rerender()
{
    if (!store_)
        return;
    const DateSelectionType type = store_->tempSelectionType();
    const auto inZone = [](const std::optional<Timestamp>& t, qint64 shiftMs) -> std::optional<QDateTime> {
        if (!t)
            return std::nullopt;
        return CurrentTimeZone::fromMilliseconds(t->toMillisecondsSinceEpoch() + shiftMs);
    };
    const std::optional<QDateTime> first = type == DateSelectionType::before
        ? inZone(store_->tempEndDate(), -dayMs)
        : inZone(store_->tempStartDate(), 0);
    from_->setText(formatted(first));
    to_->setText(formatted(inZone(store_->tempEndDate(), -1000)));
    to_->setVisible(type == DateSelectionType::date_range);

    const Timestamp now = timeService_.now();
    const QDate today = CurrentTimeZone::fromMilliseconds(now.toMillisecondsSinceEpoch()).date();
    grid_->setBounds(QDate(1970, 1, 1),
        CurrentTimeZone::fromMilliseconds(now.toMillisecondsSinceEpoch() + ninetyDaysMs).date());
    const std::optional<QDate> chosen = chosenDay();
    grid_->setShownMonth(type == DateSelectionType::date_range ? today : chosen.value_or(today));
    grid_->setCurrentDay(chosen.value_or(today));
    grid_->setSelectedDay(chosen);
    if (type == DateSelectionType::date_range) {
        std::optional<QDate> end;
        if (store_->tempEndDate())
            end = dayOf(plusMs(*store_->tempEndDate(), -dayMs));
        grid_->setRange(true,
            store_->tempStartDate() ? std::optional<QDate>(dayOf(*store_->tempStartDate())) : std::nullopt,
            end);
    } else {
        grid_->setRange(false, std::nullopt, std::nullopt);
    }
}

void CalendarWidget::tapDay(QDate day)
{
    const DateSelectionType type = store_->tempSelectionType();
    const Timestamp midnight = midnightOf(day);
    if (type != DateSelectionType::before) {
        store_->setTempStartDate(midnight);
        if (type != DateSelectionType::on) {
            rerender();
            return;
        }
    }
    store_->setTempEndDate(plusMs(midnight, dayMs));
    rerender();
}

void CalendarWidget::chooseRange(std::optional<QDate> start, std::optional<QDate> end)
{
    store_->setTempStartDate(start ? std::optional<Timestamp>(midnightOf(*start)) : std::nullopt);
    store_->setTempEndDate(end ? std::optional<Timestamp>(plusMs(midnightOf(*end), dayMs)) : std::nullopt);
    rerender();
}

void CalendarWidget::clearSelection()
{
    store_->updateSelection(store_->tempSelectionType(), timeService_.now());
    rerender();
}

} // namespace zentavo

#include "moc_calendar_widget.cpp"
