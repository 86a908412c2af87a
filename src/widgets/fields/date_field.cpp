/*
 * Shows a chosen day as text and lets the user change it in a date picker or clear it. selected_
 * is the single state: the constructor seeds it, and setValue(), pick() and the clear button
 * change it, each then calling showSelected() to bring the text and the clear button in line. Only
 * a pick calls onChanged, and only the clear button calls onClear; setValue() reports nothing.
 * Timestamps become days, and days timestamps, through CurrentTimeZone, so both directions must
 * keep using the same zone.
 */
#include "widgets/fields/date_field.h"

#include "foundation/current_time_zone.h"
#include "foundation/language_state.h"
#include "foundation/time_service.h"
#include "foundation/tz_date_time_extensions.h"
#include "widgets/dialogs/localized_pickers.h"
#include "widgets/fields/input_field.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/awesome_icons.h"

#include <QLabel>
#include <QPointer>
#include <QToolButton>

#include <algorithm>

namespace zentavo {

namespace date_field_detail {
// 365 days of 86,400 seconds each.
constexpr qint64 dateFieldYearSeconds = 31'536'000;

QDate dateFieldDayOf(const Timestamp& timestamp)
{
    return CurrentTimeZone::fromMilliseconds(timestamp.toMillisecondsSinceEpoch()).date();
}
} // namespace date_field_detail

using namespace date_field_detail;

DateField::PickerDays DateField::pickerDays(const std::optional<Timestamp>& selected,
    const std::optional<Timestamp>& firstDate, const std::optional<Timestamp>& lastDate, const QDateTime& now)
{
    const QDate today = now.toTimeZone(CurrentTimeZone::zone()).date();
    const QDate initial = selected ? dateFieldDayOf(*selected) : today;
    const QDate first = firstDate ? dateFieldDayOf(*firstDate) : today;
    const QDate last = lastDate
        ? dateFieldDayOf(*lastDate)
        : now.addSecs(dateFieldYearSeconds).toTimeZone(CurrentTimeZone::zone()).date();
    // The opening day must lie within the range. With a selection of 10 March and a firstDate of
    // 15 March, the range starts on 10 March; a lastDate already past likewise stretches to the
    // opening day.
    return PickerDays { initial, std::min(first, initial), std::max(last, initial) };
}

Timestamp DateField::dayStart(QDate day)
{
    // startOfDay() yields the first moment that exists on that day, which is later than 00:00
    // where a clock change skips midnight.
    return Timestamp::fromDateTime(day.startOfDay(CurrentTimeZone::zone()));
}

DateField::DateField(Params params, const TimeService& timeService, QWidget* parent)
    : PickerField(parent)
    , params_(std::move(params))
    , time_(timeService)
    , selected_(params_.value)
{
    auto* icon = new PlainLabel;
    icon->setPixmap(AwesomeIcons::pixmap(AwesomeIcons::Calendar, KitPalette::label(), 20));
    // Without onClear the pointer stays null, which showSelected() checks for.
    if (params_.onClear) {
        clear_ = new QToolButton;
        clear_->setObjectName(
            params_.id ? *params_.id + QStringLiteral("_clear") : QStringLiteral("date_clear"));
        clear_->setIcon(
            AwesomeIcons::icon(AwesomeIcons::MinusCircle, KitPalette::color(KitPalette::errorRed), 20));
        clear_->setIconSize(QSize(20, 20));
        clear_->setCursor(Qt::PointingHandCursor);
        clear_->setAutoRaise(true);
        clear_->setStyleSheet(QStringLiteral("border:none;background:transparent;"));
        connect(clear_, &QToolButton::clicked, this, [this] {
            // The selection is emptied and redrawn before the owner is told, so selected() is
            // already empty inside onClear.
            selected_.reset();
            showSelected();
            params_.onClear();
        });
    }
    setField(InputField::Params {
        .id = params_.id,
        .label = params_.label,
        .value = shownText(),
        .prefixIcon = icon,
        .suffix = clear_,
    });
    // The text is already in place; this call sets whether the clear button starts out visible.
    showSelected();
}

QString DateField::shownText() const
{
    if (!selected_)
        return params_.emptyText.value_or(QString());
    const QDateTime day = CurrentTimeZone::fromMilliseconds(selected_->toMillisecondsSinceEpoch());
    return TZDateTimeExtensions::toDayOfTheWeekPlusFriendlyDate(day, time_.dateTimeNow());
}

void DateField::showSelected()
{
    inputField()->setText(shownText());
    if (clear_) {
        clear_->setVisible(selected_.has_value());
        inputField()->refresh();
    }
}

void DateField::setValue(const std::optional<Timestamp>& value)
{
    // An owner that passes back the value just reported causes no redraw.
    if (value == selected_)
        return;
    selected_ = value;
    showSelected();
}

QCoro::Task<void> DateField::pick()
{
    // The field can be destroyed while the picker is open. The guarded pointer is checked after
    // the wait, before any member is touched.
    QPointer<DateField> self(this);
    const PickerDays days = pickerDays(selected_, params_.firstDate, params_.lastDate, time_.dateTimeNow());
    const std::optional<QDate> picked = co_await showLocalizedDatePicker(
        this, days.initial, days.first, LanguageState::selectedAppLocale(), days.last);
    if (!self)
        co_return;
    if (!picked)
        co_return;
    // The time of day of the old selection is lost: 14:30 on the picked day becomes its start.
    // Picking the same day again is still reported.
    selected_ = dayStart(*picked);
    showSelected();
    if (params_.onChanged)
        params_.onChanged(*selected_);
}

} // namespace zentavo

#include "moc_date_field.cpp"
