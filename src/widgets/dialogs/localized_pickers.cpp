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
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

namespace {

// The hour and minute of the time picker.
constexpr int timePickerTextSize = 40;

// The picker's time. Typed digits always replace a whole part of it: whenever it gains the
// focus other than by a click, typing starts at the hour ("0930" gives 09:30); a click selects
// the part it lands on, where Qt would put the cursor inside the part and refuse every digit
// typed there. A part left half typed (the "5" of "14:5") is taken as typed when the time is
// picked, not dropped.
class PickerTimeEdit : public QTimeEdit {
public:
    explicit PickerTimeEdit(QTime time)
        : QTimeEdit(time)
    {
        // Clicks land on the inner line edit, not on the spin box.
        lineEdit()->installEventFilter(this);
    }

    // The time shown, with a part still being typed read as it stands.
    QTime typedTime() const
    {
        QString lenient = displayFormat();
        lenient.replace(QStringLiteral("mm"), QStringLiteral("m"));
        lenient.replace(QStringLiteral("HH"), QStringLiteral("H"));
        lenient.replace(QStringLiteral("hh"), QStringLiteral("h"));
        const QTime typed = locale().toTime(text(), lenient);
        return typed.isValid() ? typed : time();
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QTimeEdit::focusInEvent(event);
        if (event->reason() != Qt::MouseFocusReason)
            setSelectedSection(QDateTimeEdit::HourSection);
    }

    // Qt reads the text when Enter is pressed or the focus leaves (for OK), and puts the last
    // whole time back over a part still being typed: the typed time is taken first.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            takeTyped();
        QTimeEdit::keyPressEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        takeTyped();
        QTimeEdit::focusOutEvent(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // After the line edit has put its cursor where the click landed, the part there is
        // selected whole (a drag that selected text keeps its selection).
        if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!lineEdit()->hasSelectedText())
                        setSelectedSection(currentSection());
                },
                Qt::QueuedConnection);
        }
        return QTimeEdit::eventFilter(watched, event);
    }

private:
    void takeTyped()
    {
        const QTime typed = typedTime();
        if (typed != time())
            setTime(typed);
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
    QWidget* picker = pickerBox(
        QStringLiteral("localized_time_picker"), edit, [edit] { return QVariant(edit->typedTime()); });
    // Typing goes to the time from the start, and Enter picks it as OK does.
    picker->setFocusProxy(edit);
    if (auto* line = edit->findChild<QLineEdit*>())
        QObject::connect(line, &QLineEdit::returnPressed, picker,
            [picker, edit] { BlurredPopup::close(picker, QVariant(edit->typedTime())); });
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
