#include "widgets/fields/duration_field.h"

#include "foundation/int_extensions.h"
#include "foundation/language_state.h"
#include "widgets/dialogs/localized_pickers.h"
#include "widgets/fields/hours_minutes.h"
#include "widgets/input_field.h"

#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

DurationField::DurationField(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , hours_(static_cast<int>(params_.initValue / 3600))
    , minutes_(static_cast<int>((params_.initValue % 3600) / 60))
{
    InputField::Params field {
        .label = params_.label,
        .tooltip = params_.tooltip,
        .value = IntExtensions::formatSecondsToHm(selectedSeconds()),
        .onTap = [this] { open(); },
        .readOnly = true,
        .mouseCursor = Qt::PointingHandCursor,
    };
    if (params_.padding)
        field.padding = *params_.padding;
    field_ = new InputField(std::move(field), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field_);
}

QTime DurationField::pickerStart(int hours, int minutes)
{
    return hours >= 24 ? QTime(23, 59) : QTime(hours, minutes);
}

void DurationField::show()
{
    field_->setText(IntExtensions::formatSecondsToHm(selectedSeconds()));
    field_->setErrorText(error_);
}

void DurationField::setValue(qint64 initValue)
{
    if (initValue == params_.initValue)
        return;
    params_.initValue = initValue;
    hours_ = static_cast<int>(initValue / 3600);
    minutes_ = static_cast<int>((initValue % 3600) / 60);
    show();
}

void DurationField::open()
{
    if (!picking_)
        pick();
}

QCoro::Task<void> DurationField::pick()
{
    picking_ = true;
    QPointer<DurationField> self(this);
    const QTime start = pickerStart(hours_, minutes_);
    const std::optional<QTime> picked
        = co_await showLocalizedTimePicker(this, start, LanguageState::selectedAppLocale());
    if (!self)
        co_return;
    picking_ = false;
    // The picker only knows times of a day: its opening position taken unchanged is no pick.
    if (!picked || (picked->hour() == start.hour() && picked->minute() == start.minute()))
        co_return;
    hours_ = picked->hour();
    minutes_ = picked->minute();
    const qint64 seconds = selectedSeconds();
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
    params_.onChanged(parsed->seconds());
    return true;
}

} // namespace zentavo
