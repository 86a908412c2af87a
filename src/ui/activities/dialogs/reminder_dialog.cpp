/*
 * Lets the user pick one reminder, from a list of ready-made ones or as a typed number of minutes
 * or hours. The constructor leaves out the ready-made reminders already in use and builds one
 * radio line per choice plus the custom row. Taps and typing change the selection, the number or
 * the error, and rerender() then copies that state into the widgets. Saving goes through
 * validate(), result() and finish(), cancelling straight to finish(). The outcome is announced
 * once through closedWith, with no value when nothing was chosen.
 */
#include "ui/activities/dialogs/reminder_dialog.h"

#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/text_input_formatter.h"
#include "model/reminder_meta_type.h"
#include "widgets/dialogs/basic_dialog_headless.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/radio_field.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace zentavo {

namespace {

const QString timePage = QStringLiteral("data_time_extensions");
const QString reminderPage = QStringLiteral("reminder_dialog");
// The frame's sizes are added to the measured content: 360 + 40 gives a minimum width of 400,
// which stays under the frame's maxWidth of 420, and the height grows by 40 + 40 + 64 = 144.
constexpr int reminderMinimumWidth = 360;
constexpr int reminderFramePadding = 40;
constexpr int reminderButtonsHeight = 64;
constexpr int reminderTitleHeight = 40;

QString timeText(const char* key)
{
    return LocKey(timePage, QString::fromLatin1(key)).text();
}

// "{} minutes before" in the form for `count`.
QString timeCount(const char* key, qint64 count)
{
    return LocKey(timePage, QString::fromLatin1(key)).countText(count);
}

// A line that selects its radio wherever it is tapped.
class TapLine : public QWidget {
public:
    // onTap must hold a function, since calling an empty std::function throws. It runs on release
    // of the left button, and a release outside the line does not count, so a press can be
    // abandoned by dragging away.
    explicit TapLine(std::function<void()> onTap)
        : onTap_(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            onTap_();
    }

private:
    std::function<void()> onTap_;
};

} // namespace

ReminderDialog::ReminderDialog(QList<Reminder> existingReminders, QWidget* parent)
    : QWidget(parent)
    , reminders_(offeredReminders())
{
    setObjectName(QStringLiteral("ReminderDialog"));
    for (const Reminder& offered : reminders_) {
        if (!existingReminders.contains(offered))
            available_.append(offered);
    }
    // With every offered value taken only the custom line is left to choose.
    selected_ = available_.isEmpty() ? customValue : available_.first().value();

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const Reminder& reminder : available_) {
        column->addWidget(radioLine(reminder.title(), reminder.value(),
            QStringLiteral("tid_item_") + QString::number(reminder.value())));
    }
    column->addWidget(radioLine(
        LocKey(reminderPage, QStringLiteral("custom")).text(), customValue, QStringLiteral("tid_custom")));
    column->addWidget(customRow());
    column->addStretch();
    // Room for every line and the custom row, so the list never scrolls.
    const QSize room(reminderMinimumWidth, content->sizeHint().height());
    // Measured while the custom row is not yet hidden, so its height is included. Showing the row
    // later therefore needs no more room than was already reserved.
    content->setMinimumSize(room);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new BasicDialogHeadless(BasicDialogHeadless::Params {
        // Said over the choices, as the schedule's link that opened it says it.
        .title = LocKey(QStringLiteral("manage_schedule_view"), QStringLiteral("add_reminder")).text(),
        .child = content,
        .onSave = [this]() -> QCoro::Task<Outcome<void>> {
            // finish() closes the popup, so it comes last: nothing of the dialog is read after it.
            finish(result());
            co_return Outcome<void>::success();
        },
        .validation = [this] { return validate(); },
        .showCancel = true,
        .maxWidth = 420,
    }));
    // The frame's scroll area asks for little room of its own: the dialog asks for the lines'
    // room, the frame's padding, its title and its buttons.
    setMinimumSize(room
        + QSize(reminderFramePadding, reminderFramePadding + reminderTitleHeight + reminderButtonsHeight));
    // Needs the radios, the custom row and the error label to exist. It hides the custom row
    // unless the custom line is the initial selection.
    rerender();
}

// A dialog destroyed without a save or a cancel still answers its listeners, with no value. After
// finish() the flag is set and nothing is emitted a second time.
ReminderDialog::~ReminderDialog()
{
    if (!closed_) {
        closed_ = true;
        Q_EMIT closedWith(std::nullopt);
    }
}

// The "reminders" argument counts only if it holds exactly a QList<Reminder>. With a missing key
// or another type the list stays empty, so all the ready-made reminders are offered.
std::unique_ptr<ReminderDialog> ReminderDialog::makeNamed(const QVariantMap& arguments)
{
    const QVariant given = arguments.value(QStringLiteral("reminders"));
    QList<Reminder> reminders;
    if (given.metaType() == QMetaType::fromType<QList<Reminder>>())
        reminders = given.value<QList<Reminder>>();
    return std::make_unique<ReminderDialog>(reminders);
}

// Values are minutes before the start, whatever unit the title uses: "3 hours before" carries 180.
// They also identify the radio lines, so they must differ from each other and from customValue.
QList<Reminder> ReminderDialog::offeredReminders()
{
    return {
        Reminder(timeText("at_the_time"), 0),
        Reminder(timeCount("min_before", 15), 15),
        Reminder(timeCount("min_before", 30), 30),
        Reminder(timeCount("min_before", 60), 60),
        Reminder(timeCount("hours_before", 3), 180),
    };
}

QString ReminderDialog::dimensionTitle(Dimension dimension)
{
    return StringExtensions::toCapitalize(timeText(dimension == Dimension::MINUTES ? "minutes" : "hours"));
}

// Reads selected_ for the radio's first state, so the selection must be settled before the lines
// are built. The radio's own bool is ignored: tapping the selected radio keeps it selected. Radio
// and line both call select(), which gives the same state however often it runs. The pair stored
// in radios_ is how rerender() finds the radio again.
QWidget* ReminderDialog::radioLine(const QString& title, qint64 value, const QString& id)
{
    auto* line = new TapLine([this, value] { select(value); });
    line->setObjectName(id);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 4, 0, 4);
    auto* radio = new RadioField(RadioField::Params {
        .value = selected_ == value,
        .onChanged = [this, value](bool) { select(value); },
    });
    row->addWidget(radio);
    auto* label = new PlainLabel(title);
    KitTextStyle::regular(16, KitPalette::color(KitPalette::darkText)).applyTo(label);
    row->addWidget(label, 1);
    radios_.append({ value, radio });
    return line;
}

QWidget* ReminderDialog::customRow()
{
    customRow_ = new QWidget;
    auto* column = new QVBoxLayout(customRow_);
    column->setContentsMargins(0, 4, 0, 0);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    number_ = new InputField(InputField::Params {
        .id = QStringLiteral("tid_custom_field_number"),
        .value = QString::number(custom_),
        .onChanged = [this](const QString& text) { typed(text); },
        .keyboardType = InputField::KeyboardType::number,
        .inputFormatters = { TextInputFormatter(QStringLiteral("[0-9]")) },
        .maxLength = customMaxCharacters,
    });
    row->addWidget(number_, 1);
    auto* unit = new InputDropdownField<Dimension>(InputDropdownField<Dimension>::Params {
        .id = QStringLiteral("tid_custom_field_dimension"),
        .items = { Dimension::MINUTES, Dimension::HOURS },
        .value = dimension_,
        .onChanged =
            [this](const std::optional<Dimension>& chosen) {
                // An empty choice leaves the unit as it was.
                if (chosen)
                    setDimension(*chosen);
            },
        .itemLabel = [](const Dimension& dimension) { return dimensionTitle(dimension); },
    });
    row->addWidget(unit, 2);
    column->addLayout(row);
    errorLabel_ = new PlainLabel;
    errorLabel_->setObjectName(QStringLiteral("tid_validation_error"));
    KitTextStyle::regular(13, KitPalette::color(KitPalette::errorRed)).applyTo(errorLabel_);
    column->addWidget(errorLabel_);
    return customRow_;
}

void ReminderDialog::select(qint64 value)
{
    selected_ = value;
    rerender();
}

// No rerender() is needed, as nothing it updates depends on the unit; result() reads it on saving.
void ReminderDialog::setDimension(Dimension dimension)
{
    dimension_ = dimension;
}

// Empty text or a number too large for int becomes 0, which validate() refuses for a custom
// reminder. Any edit also clears the error shown by an earlier attempt to save.
void ReminderDialog::typed(const QString& text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    custom_ = ok ? number : 0;
    error_.reset();
    rerender();
}

// The error label sits inside the custom row, so selecting another line hides a pending message
// along with the row.
void ReminderDialog::rerender()
{
    for (const auto& [value, radio] : radios_)
        radio->setValue(value == selected_);
    customRow_->setVisible(selected_ == customValue);
    errorLabel_->setVisible(error_.has_value());
    errorLabel_->setText(error_.value_or(QString()));
}

// Does not check the custom number itself, so validate() has to pass first. A ready-made selection
// is looked up by its value.
std::optional<Reminder> ReminderDialog::result() const
{
    if (selected_ != customValue) {
        for (const Reminder& reminder : reminders_) {
            if (reminder.value() == selected_)
                return reminder;
        }
        return std::nullopt;
    }
    // The title keeps the typed unit while the value is turned into minutes: 2 with HOURS gives a
    // title for 2 hours and the value 120, 45 with MINUTES gives 45.
    if (dimension_ == Dimension::HOURS)
        return Reminder(timeCount("hours_before", custom_), custom_ * 60);
    return Reminder(timeCount("min_before", custom_), custom_);
}

// Only a custom number of 0 is refused; a ready-made value of 0, "at the time", passes. On refusal
// the message appears under the number field.
bool ReminderDialog::validate()
{
    if (selected_ == customValue && custom_ == 0) {
        error_ = LocKey(reminderPage, QStringLiteral("validation_error")).text();
        rerender();
        return false;
    }
    return true;
}

// Returns false and leaves the dialog open when validation fails.
bool ReminderDialog::save()
{
    if (!validate())
        return false;
    finish(result());
    return true;
}

void ReminderDialog::cancel()
{
    finish(std::nullopt);
}

// The flag is set before the signal goes out, so a listener that calls back into the dialog, or
// its destruction by the closing popup, cannot report a second outcome. Listeners hear the result
// before the popup is told to close with the same value.
void ReminderDialog::finish(std::optional<Reminder> result)
{
    if (closed_)
        return;
    closed_ = true;
    Q_EMIT closedWith(result);
    BlurredPopup::close(this, result ? std::optional<QVariant>(QVariant::fromValue(*result)) : std::nullopt);
}

} // namespace zentavo

#include "moc_reminder_dialog.cpp"
