/*
 * Shows a chosen moment and lets the user replace it through two pickers in a row, first the day
 * and then the time. selected_ holds the moment; setValue() changes it silently, while pick()
 * changes it, redraws the text and calls onChanged. Nothing is stored until both pickers are
 * confirmed, so cancelling the second also discards the day chosen in the first. The limits on the
 * day come from DateField::pickerDays(), so both fields follow the same range rules.
 */
#include "widgets/fields/date_time_field.h"

#include "foundation/current_time_zone.h"
#include "foundation/language_state.h"
#include "foundation/time_service.h"
#include "foundation/tz_date_time_extensions.h"
#include "widgets/dialogs/localized_pickers.h"
#include "widgets/fields/date_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/awesome_icons.h"

#include <QLabel>
#include <QPointer>

namespace zentavo {

Timestamp DateTimeField::combine(const QDateTime& now, QDate day, QTime time)
{
    const QDateTime local = now.toTimeZone(CurrentTimeZone::zone());
    // With now at 09:41:27.350 and a picked time of 14:05, the result is 14:05:27.350 on the
    // picked day.
    const QTime withSeconds(time.hour(), time.minute(), local.time().second(), local.time().msec());
    return Timestamp::fromDateTime(QDateTime(day, withSeconds, CurrentTimeZone::zone()));
}

DateTimeField::DateTimeField(Params params, const TimeService& timeService, QWidget* parent)
    : PickerField(parent)
    , params_(std::move(params))
    , time_(timeService)
    , selected_(params_.value)
{
    auto* icon = new PlainLabel;
    icon->setPixmap(AwesomeIcons::pixmap(AwesomeIcons::CalendarEmpty, KitPalette::label(), 20));
    InputField::Params field {
        .id = params_.id,
        .label = params_.label,
        .value = shownText(),
        .suffix = icon,
        .contentPadding = params_.contentPadding,
    };
    // Padding and fill are assigned only when given, which leaves InputField's own defaults in
    // force otherwise.
    if (params_.padding)
        field.padding = *params_.padding;
    if (params_.fillColor)
        field.fillColor = *params_.fillColor;
    setField(std::move(field));
}

QString DateTimeField::shownText() const
{
    if (!selected_)
        return QStringLiteral("—");
    return TZDateTimeExtensions::toFriendlyDateTime(
        CurrentTimeZone::fromMilliseconds(selected_->toMillisecondsSinceEpoch()));
}

void DateTimeField::setValue(const std::optional<Timestamp>& value)
{
    if (value == selected_)
        return;
    selected_ = value;
    inputField()->setText(shownText());
}

QCoro::Task<void> DateTimeField::pick()
{
    QPointer<DateTimeField> self(this);
    // Read once, before the pickers open: the day range, the opening time without a selection and
    // the seconds of the result all come from this one moment, however long the user takes.
    const QDateTime now = time_.dateTimeNow();
    const DateField::PickerDays days
        = DateField::pickerDays(selected_, params_.firstDate, params_.lastDate, now);
    const LangEnum language = LanguageState::selectedAppLocale();
    const std::optional<QDate> day
        = co_await showLocalizedDatePicker(this, days.initial, days.first, language, days.last);
    // The field may be gone after either wait, so each co_await is followed by this check before
    // `this` is used again.
    if (!self)
        co_return;
    if (!day) {
        co_return;
    }
    const QDateTime shown
        = selected_ ? CurrentTimeZone::fromMilliseconds(selected_->toMillisecondsSinceEpoch()) : now;
    // Opens on the whole minute; the seconds of the earlier selection are not carried over.
    const std::optional<QTime> time
        = co_await showLocalizedTimePicker(this, QTime(shown.time().hour(), shown.time().minute()), language);
    if (!self)
        co_return;
    if (!time)
        co_return;
    selected_ = combine(now, *day, *time);
    inputField()->setText(shownText());
    if (params_.onChanged)
        params_.onChanged(*selected_);
}

} // namespace zentavo

#include "moc_date_time_field.cpp"
