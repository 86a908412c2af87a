#include "widgets/dialogs/localized_pickers.h"

#include "foundation/date_formatter.h"
#include "widgets/buttons/text_button_t.h"
#include "widgets/dialogs/dialog_texts.h"
#include "widgets/fields/month_grid.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

namespace {

// The hour and minute of the time picker.
constexpr int timePickerTextSize = 40;

// The picker's time: whenever it gains the focus other than by a click, typing starts at the
// hour ("0930" gives 09:30), not after the minutes where the cursor would otherwise stand.
class PickerTimeEdit : public QTimeEdit {
public:
    using QTimeEdit::QTimeEdit;

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QTimeEdit::focusInEvent(event);
        if (event->reason() != Qt::MouseFocusReason)
            setSelectedSection(QDateTimeEdit::HourSection);
    }
};

QLocale localeOf(LangEnum language)
{
    return QLocale(code(language));
}

// The picker runs on the clock the program's times are shown in for that language ("9:30 pm"
// in English, "21:30" in German), so a picked time reads as it will be shown.
QString timeEditFormat(LangEnum language)
{
    const QString pattern = DateFormatter::getDateFormat(QStringLiteral("jm"), code(language)).pattern();
    const bool twelveHours = pattern.contains(QLatin1Char('h')) || pattern.contains(QLatin1Char('K'));
    return twelveHours ? QStringLiteral("h:mm ap") : QStringLiteral("HH:mm");
}

// A white box holding `body` and the cancel and OK buttons; OK closes the popup with `result`.
QWidget* pickerBox(const QString& name, QWidget* body, std::function<QVariant()> result)
{
    auto* box = new QWidget;
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("QWidget#%1 { background: white; border-radius: 16px; }").arg(name));
    auto* column = new QVBoxLayout(box);
    column->addWidget(body);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(new TextButtonT(QStringLiteral("global::cancel"), DialogTexts::global("cancel"),
        [box] { BlurredPopup::close(box); }));
    row->addWidget(new TextButtonT(QStringLiteral("global::ok"), DialogTexts::global("ok"),
        [box, result = std::move(result)] { BlurredPopup::close(box, result()); }));
    column->addLayout(row);
    return box;
}

} // namespace

QCoro::Task<std::optional<QDate>> showLocalizedDatePicker(
    QWidget* context, QDate initialDate, QDate firstDate, LangEnum language, QDate lastDate)
{
    const QLocale locale = localeOf(language);
    auto chosen = std::make_shared<QDate>(std::clamp(initialDate, firstDate, std::max(firstDate, lastDate)));
    auto* body = new QWidget;
    body->setLocale(locale);
    auto* column = new QVBoxLayout(body);
    auto* heading = new PlainLabel(locale.toString(*chosen, QLocale::LongFormat), body);
    heading->setObjectName(QStringLiteral("date_picker_heading"));
    column->addWidget(heading);
    auto* grid = new MonthGrid(body);
    grid->setObjectName(QStringLiteral("date_picker_grid"));
    grid->setNamesLocale(locale);
    grid->setBounds(firstDate, lastDate);
    grid->setShownMonth(*chosen);
    grid->setSelectedDay(*chosen);
    grid->setMinimumWidth(300);
    QObject::connect(grid, &MonthGrid::dayTapped, heading, [grid, heading, chosen, locale](QDate day) {
        *chosen = day;
        grid->setSelectedDay(day);
        heading->setText(locale.toString(day, QLocale::LongFormat));
    });
    column->addWidget(grid);
    QWidget* box
        = pickerBox(QStringLiteral("localized_date_picker"), body, [chosen] { return QVariant(*chosen); });
    const std::optional<QVariant> result
        = co_await WidgetExtension::showInPopup(context, box, { .barrierDismissible = true });
    if (!result || !result->canConvert<QDate>())
        co_return std::nullopt;
    co_return result->toDate();
}

QCoro::Task<std::optional<QTime>> showLocalizedTimePicker(
    QWidget* context, QTime initialTime, LangEnum language, TimePickerBuilder builder, bool lengthOfTime)
{
    auto* edit = new PickerTimeEdit(initialTime);
    edit->setObjectName(QStringLiteral("time_picker_edit"));
    edit->setLocale(localeOf(language));
    edit->setDisplayFormat(lengthOfTime ? QStringLiteral("H:mm") : timeEditFormat(language));
    // A large hour and minute that take typed digits ("0930" gives 09:30) and the arrow keys;
    // no spin arrows.
    edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    edit->setAlignment(Qt::AlignCenter);
    edit->setFrame(false);
    KitTextStyle::boldFace(timePickerTextSize, KitPalette::color(KitPalette::darkText)).applyTo(edit);
    QWidget* picker
        = pickerBox(QStringLiteral("localized_time_picker"), edit, [edit] { return QVariant(edit->time()); });
    // Typing goes to the time from the start, and Enter picks it as OK does.
    picker->setFocusProxy(edit);
    if (auto* line = edit->findChild<QLineEdit*>())
        QObject::connect(line, &QLineEdit::returnPressed, picker,
            [picker, edit] { BlurredPopup::close(picker, QVariant(edit->time())); });
    QWidget* shown = builder ? builder(context, picker) : picker;
    if (shown != picker && !shown->focusProxy())
        shown->setFocusProxy(edit);
    const std::optional<QVariant> result
        = co_await WidgetExtension::showInPopup(context, shown, { .barrierDismissible = true });
    if (!result || !result->canConvert<QTime>())
        co_return std::nullopt;
    co_return result->toTime();
}

} // namespace zentavo
