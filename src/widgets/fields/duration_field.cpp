/*
 * Keeps a length of time as hours and minutes and edits it with a time picker. hours_ and minutes_
 * are what the field shows, params_.initValue is the last value the owner passed, and error_ is
 * the outcome of the last pick. A pick updates the shown time and the error but not initValue,
 * which changes only through setValue().
 */
#include "widgets/fields/duration_field.h"

#include "foundation/int_extensions.h"
#include "foundation/language_state.h"
#include "widgets/dialogs/localized_pickers.h"
#include "widgets/fields/hours_minutes.h"
#include "widgets/fields/input_field.h"

#include <QPointer>

namespace zentavo {

DurationField::DurationField(Params params, QWidget* parent)
    : PickerField(parent)
    , params_(std::move(params))
    , hours_(static_cast<int>(params_.initValue / 3600))
    , minutes_(static_cast<int>((params_.initValue % 3600) / 60))
{
    InputField::Params field {
        .label = params_.label,
        .tooltip = params_.tooltip,
        .value = IntExtensions::formatSecondsToHm(selectedSeconds()),
    };
    if (params_.padding)
        field.padding = *params_.padding;
    setField(std::move(field));
}

QTime DurationField::pickerStart(int hours, int minutes)
{
    return hours >= 24 ? QTime(23, 59) : QTime(hours, minutes);
}

void DurationField::show()
{
    inputField()->setText(IntExtensions::formatSecondsToHm(selectedSeconds()));
    inputField()->setErrorText(error_);
}

void DurationField::setValue(qint64 initValue)
{
    // Compared with the owner's previous value, not with the shown time: passing the same value
    // again after a pick leaves the picked time in place.
    if (initValue == params_.initValue)
        return;
    params_.initValue = initValue;
    hours_ = static_cast<int>(initValue / 3600);
    minutes_ = static_cast<int>((initValue % 3600) / 60);
    show();
}

QCoro::Task<void> DurationField::pick()
{
    QPointer<DurationField> self(this);
    const QTime start = pickerStart(hours_, minutes_);
    const std::optional<QTime> picked
        = co_await showLocalizedTimePicker(this, start, LanguageState::selectedAppLocale(), {}, true);
    if (!self)
        co_return;
    // The picker only knows times of a day: its opening position taken unchanged is no pick.
    if (!picked || (picked->hour() == start.hour() && picked->minute() == start.minute()))
        co_return;
    hours_ = picked->hour();
    minutes_ = picked->minute();
    const qint64 seconds = selectedSeconds();
    // The picked time stays on show even when it is rejected; a pick that passes clears the
    // earlier message.
    error_ = params_.validator ? params_.validator(seconds) : std::nullopt;
    show();
    if (!error_ && params_.onChanged)
        params_.onChanged(seconds);
}

std::optional<QString> DurationField::testValue() const
{
    return QString::number(params_.initValue);
}

bool DurationField::setTestValue(const QVariant& value)
{
    const std::optional<HoursMinutes> parsed = HoursMinutes::parse(value.toString());
    if (!parsed || !params_.onChanged)
        return false;
    // The validator is skipped and the shown time is left alone; the new value appears once the
    // owner passes it to setValue().
    params_.onChanged(parsed->seconds());
    return true;
}

} // namespace zentavo

#include "moc_duration_field.cpp"
