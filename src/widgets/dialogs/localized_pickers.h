#pragma once

#include "foundation/lang_enum.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QTime>
#include <functional>
#include <optional>

class QWidget;

namespace zentavo {

// Wraps the time picker before it is shown: gets the context and the picker, gives what to show.
using TimePickerBuilder = std::function<QWidget*(QWidget* context, QWidget* picker)>;

// A month picker in a popup, its names in `language`, days limited to [firstDate, lastDate];
// the day chosen with OK, or nothing when cancelled or dismissed.
QCoro::Task<std::optional<QDate>> showLocalizedDatePicker(
    QWidget* context, QDate initialDate, QDate firstDate, LangEnum language, QDate lastDate);

// A time picker in a popup in the locale of `language`, on that language's clock (12 or 24
// hours, as the program's times are shown), or on the 24-hour clock for a length of time
// (`lengthOfTime`: two hours must not read "2:00 am"); it takes typed digits from the start.
// The time chosen with OK or Enter, or nothing when cancelled or dismissed.
QCoro::Task<std::optional<QTime>> showLocalizedTimePicker(QWidget* context, QTime initialTime,
    LangEnum language, TimePickerBuilder builder = {}, bool lengthOfTime = false);

} // namespace zentavo
