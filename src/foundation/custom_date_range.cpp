/*
 * Turns a chosen preset into a pending time window, copies it over the saved one on request and
 * words the saved one as a label. updateSelection() writes only pending fields and onSaveFilter()
 * only saved ones, so edits stay out of the label until saved. Both go through the setters, which
 * signal one at a time: a listener may see a new start beside an old end.
 */
#include "foundation/custom_date_range.h"

#include "foundation/loc_key.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/tz_date_time_extensions.h"

namespace zentavo {

namespace {

using std::chrono::seconds;

// One millisecond short of 24 hours, so today's window ends at 23:59:59.999 on a day without a
// clock change.
constexpr qint64 dayMs = 86'399'999;
constexpr seconds oneDay { 86'400 };
// 73,000 days, or 200 years of 365 days: an end far enough ahead to leave the `after` window open
// in practice.
constexpr seconds afterHorizon { 6'307'200'000 };

// Called only for the four look-back presets, so the default stands for last_12_months: 365 days.
// Three months count as 90 days.
seconds lookBack(DateSelectionType type)
{
    switch (type) {
    case DateSelectionType::last_7_days:
        return seconds(604'800);
    case DateSelectionType::last_30_days:
        return seconds(2'592'000);
    case DateSelectionType::last_3_months:
        return seconds(7'776'000);
    default:
        return seconds(31'536'000);
    }
}

// The bare word, without the "..." that title() adds to `before` and `after`, because a date
// follows those words in the label.
QString selectionWord(const char* key)
{
    return LocKey(QStringLiteral("date_selection_type"), QLatin1String(key)).text();
}

QString friendly(const std::optional<Timestamp>& timestamp, std::chrono::milliseconds shift = {})
{
    if (!timestamp)
        return {};
    return TZDateTimeExtensions::toFriendlyDate(
        TimestampExtensions::toDateTime(TimestampExtensions::subtract(*timestamp, shift)));
}

QString customDateRangeTextOf(const std::optional<Timestamp>& timestamp)
{
    return timestamp ? timestamp->toString() : QStringLiteral("null");
}

template <class T, class Signal> void assign(CustomDateRange* store, T& field, const T& value, Signal signal)
{
    if (field == value)
        return;
    // Stored before the signal, so a listener that reads the getter gets the new value.
    field = value;
    Q_EMIT(store->*signal)();
}

} // namespace

CustomDateRange::CustomDateRange(QObject* parent)
    : QObject(parent)
{
}

std::unique_ptr<CustomDateRange> CustomDateRange::fromSelectionType(
    DateSelectionType type, const Timestamp& now)
{
    // Signals sent while filling reach nobody, as no one else holds the store yet.
    auto store = std::make_unique<CustomDateRange>();
    store->updateSelection(type, now);
    store->onSaveFilter();
    return store;
}

void CustomDateRange::setStartDate(const std::optional<Timestamp>& value)
{
    assign(this, startDate_, value, &CustomDateRange::startDateChanged);
}

void CustomDateRange::setEndDate(const std::optional<Timestamp>& value)
{
    assign(this, endDate_, value, &CustomDateRange::endDateChanged);
}

void CustomDateRange::setTempStartDate(const std::optional<Timestamp>& value)
{
    assign(this, tempStartDate_, value, &CustomDateRange::tempStartDateChanged);
}

void CustomDateRange::setTempEndDate(const std::optional<Timestamp>& value)
{
    assign(this, tempEndDate_, value, &CustomDateRange::tempEndDateChanged);
}

void CustomDateRange::setTempSelectionType(DateSelectionType value)
{
    assign(this, tempSelectionType_, value, &CustomDateRange::tempSelectionTypeChanged);
}

void CustomDateRange::setSelectionType(DateSelectionType value)
{
    assign(this, selectionType_, value, &CustomDateRange::selectionTypeChanged);
}

void CustomDateRange::updateSelection(DateSelectionType type, const Timestamp& now)
{
    using TimestampExtensions::add;
    using TimestampExtensions::subtract;
    const Timestamp dayStart = TimestampExtensions::toDayStart(now);
    setTempSelectionType(type);
    switch (type) {
    case DateSelectionType::today:
        setTempEndDate(add(dayStart, std::chrono::milliseconds(dayMs)));
        setTempStartDate(dayStart);
        break;
    case DateSelectionType::yesterday:
        setTempStartDate(subtract(dayStart, oneDay));
        setTempEndDate(dayStart);
        break;
    case DateSelectionType::last_7_days:
    case DateSelectionType::last_30_days:
    case DateSelectionType::last_3_months:
    case DateSelectionType::last_12_months:
        // With a day start of 10 March in UTC, last_7_days runs from 3 March to 11 March 00:00, so
        // today is included in full.
        setTempStartDate(subtract(dayStart, lookBack(type)));
        setTempEndDate(add(dayStart, oneDay));
        break;
    case DateSelectionType::before:
        // The start is already given here, so only the end is left to pick; `after` is the mirror
        // case.
        setTempStartDate(Timestamp());
        setTempEndDate(std::nullopt);
        break;
    case DateSelectionType::after:
        setTempStartDate(std::nullopt);
        setTempEndDate(add(dayStart, afterHorizon));
        break;
    case DateSelectionType::any_time:
    case DateSelectionType::on:
    case DateSelectionType::date_range:
        // Nothing to preset: any_time has no bounds, and the other two wait for picked days.
        setTempStartDate(std::nullopt);
        setTempEndDate(std::nullopt);
        break;
    }
}

void CustomDateRange::onSaveFilter()
{
    setStartDate(tempStartDate_);
    setEndDate(tempEndDate_);
    setSelectionType(tempSelectionType_);
}

bool CustomDateRange::isTempSelectionValid() const
{
    // `before` and `after` come with one bound preset, so each lacks just the other; `on` needs
    // both. onSaveFilter() copies without asking this, so the check falls to its caller.
    return tempSelectionType_ == DateSelectionType::any_time || (tempStartDate_ && tempEndDate_);
}

QString CustomDateRange::stringValueNew() const
{
    switch (selectionType_) {
    case DateSelectionType::any_time:
        return selectionWord("any_time");
    case DateSelectionType::on:
        if (startDate_)
            return friendly(startDate_);
        break;
    // The end is shown one day back: an end of 11 March 00:00 reads as 10 March, the last day
    // inside the window. date_range does the same.
    case DateSelectionType::before:
        if (endDate_)
            return selectionWord("before") + QLatin1Char(' ') + friendly(endDate_, oneDay);
        break;
    case DateSelectionType::after:
        if (startDate_)
            return selectionWord("after") + QLatin1Char(' ') + friendly(startDate_);
        break;
    case DateSelectionType::date_range:
        if (startDate_ && endDate_)
            return friendly(startDate_) + QLatin1Char('-') + friendly(endDate_, oneDay);
        break;
    default:
        break;
    }
    // Presets, and a picked window saved without its day (which the filter never saves).
    return title(selectionType_);
}

std::unique_ptr<CustomDateRange> CustomDateRange::copyWith() const
{
    // Fields are written directly, so no change signals are sent; the copy has neither the parent
    // nor the connections of this store.
    auto copy = std::make_unique<CustomDateRange>();
    copy->startDate_ = startDate_;
    copy->endDate_ = endDate_;
    copy->tempStartDate_ = tempStartDate_;
    copy->tempEndDate_ = tempEndDate_;
    copy->tempSelectionType_ = tempSelectionType_;
    copy->selectionType_ = selectionType_;
    return copy;
}

QString CustomDateRange::toString() const
{
    return QStringLiteral("startDate: ") + customDateRangeTextOf(startDate_) + QStringLiteral(",\nendDate: ")
        + customDateRangeTextOf(endDate_) + QStringLiteral(",\ntempStartDate: ")
        + customDateRangeTextOf(tempStartDate_) + QStringLiteral(",\ntempEndDate: ")
        + customDateRangeTextOf(tempEndDate_) + QStringLiteral(",\ntempSelectionType: ")
        + textForm(tempSelectionType_) + QStringLiteral(",\nselectionType: ") + textForm(selectionType_)
        + QStringLiteral("\n    ");
}

} // namespace zentavo

#include "moc_custom_date_range.cpp"
