/*
 * Turns a text such as "08:30:00" into a QTime, shows it in friendly wording and lets the user
 * change it through a picker. selected_ is the time behind the shown text, the validator and the
 * test value; setValue and pick change it and then refresh the field's text. The owner hears of a
 * picked time through onChanged. A test step calls onChanged alone, leaving selected_ to be
 * changed by the owner's next setValue.
 */
#include "widgets/fields/time_field.h"

#include "foundation/language_state.h"
#include "foundation/time_of_day_extensions.h"
#include "foundation/time_service.h"
#include "widgets/dialogs/localized_pickers.h"
#include "widgets/fields/hours_minutes.h"
#include "widgets/fields/input_field.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/awesome_icons.h"

#include <QLabel>
#include <QPointer>

namespace zentavo {

QTime TimeField::parse(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() < 2)
        return QTime(0, 0);
    bool hourOk = false;
    bool minuteOk = false;
    const int hour = parts.at(0).trimmed().toInt(&hourOk);
    const int minute = parts.at(1).trimmed().toInt(&minuteOk);
    const QTime time(hour, minute);
    // toInt gives 0 on failure, so without the flags "x:30" would pass as 00:30. "07:45:30" gives
    // 07:45, while "25:10" makes no valid QTime and gives 00:00.
    return hourOk && minuteOk && time.isValid() ? time : QTime(0, 0);
}

TimeField::TimeField(Params params, const TimeService& timeService, QWidget* parent)
    : PickerField(parent)
    , params_(std::move(params))
    , time_(timeService)
    , selected_(parse(params_.value))
{
    QLabel* icon = nullptr;
    if (params_.showIcon) {
        icon = new PlainLabel;
        icon->setPixmap(AwesomeIcons::pixmap(AwesomeIcons::ClockOutline, KitPalette::label(), 20));
        icon->setAlignment(Qt::AlignCenter);
    }
    InputField::Params field {
        .label = params_.label,
        .tooltip = params_.tooltip,
        .value = shownText(),
        .prefixIcon = icon,
        .prefixWidth = params_.showIcon ? std::optional<int>(36) : std::nullopt,
    };
    // The field shows friendly wording, so the validator ignores the text handed in and gets
    // selected_ as it stands when the check runs.
    if (params_.validator)
        field.readOnlyValidator
            = [this](const std::optional<QString>&) { return params_.validator(selected_); };
    if (params_.padding)
        field.padding = *params_.padding;
    setField(std::move(field));
}

QString TimeField::shownText() const
{
    return TimeOfDayExtensions::toFriendlyTime(selected_, time_.now());
}

void TimeField::setValue(const QString& value)
{
    // Compared with the owner's last text, not with selected_, so a rebuild with the same text
    // keeps a time picked since.
    if (value == params_.value)
        return;
    params_.value = value;
    selected_ = parse(value);
    inputField()->setText(shownText());
}

QCoro::Task<void> TimeField::pick()
{
    QPointer<TimeField> self(this);
    const std::optional<QTime> picked
        = co_await showLocalizedTimePicker(this, selected_, LanguageState::selectedAppLocale());
    // The field can be destroyed while the picker is open, so no member may be touched after the
    // wait until this check has passed.
    if (!self)
        co_return;
    if (!picked || (picked->hour() == selected_.hour() && picked->minute() == selected_.minute()))
        co_return;
    selected_ = QTime(picked->hour(), picked->minute());
    inputField()->setText(shownText());
    if (params_.onChanged)
        params_.onChanged(selected_);
}

std::optional<QString> TimeField::testValue() const
{
    return selected_.toString(QStringLiteral("HH:mm"));
}

bool TimeField::setTestValue(const QVariant& value)
{
    const std::optional<HoursMinutes> parsed = HoursMinutes::parse(value.toString());
    if (!parsed || !params_.onChanged)
        return false;
    const QTime time(parsed->hours, parsed->minutes);
    if (!time.isValid())
        return false;
    params_.onChanged(time);
    return true;
}

std::optional<QString> TimeField::testError() const
{
    return inputField()->shownError();
}

} // namespace zentavo

#include "moc_time_field.cpp"
