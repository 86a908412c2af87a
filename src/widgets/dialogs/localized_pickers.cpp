#include "widgets/dialogs/localized_pickers.h"

#include "widgets/buttons/text_button_t.h"
#include "widgets/dialogs/dialog_texts.h"
#include "widgets/fields/month_grid.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/text/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

namespace {

QLocale localeOf(LangEnum language)
{
    return QLocale(code(language));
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
    QWidget* context, QTime initialTime, LangEnum language, TimePickerBuilder builder)
{
    auto* edit = new QTimeEdit(initialTime);
    edit->setObjectName(QStringLiteral("time_picker_edit"));
    edit->setLocale(localeOf(language));
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    QWidget* picker
        = pickerBox(QStringLiteral("localized_time_picker"), edit, [edit] { return QVariant(edit->time()); });
    QWidget* shown = builder ? builder(context, picker) : picker;
    const std::optional<QVariant> result
        = co_await WidgetExtension::showInPopup(context, shown, { .barrierDismissible = true });
    if (!result || !result->canConvert<QTime>())
        co_return std::nullopt;
    co_return result->toTime();
}

} // namespace zentavo
