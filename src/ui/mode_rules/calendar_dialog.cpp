/*
 * Edits a private copy of a calendar, calendar_, and hands it back through saved() once it passes
 * validation(). Controls call the public setters, which build a changed calendar with copyWith;
 * most pass it to edit(), which stores it, clears the error and rerenders the frame. Setters that
 * alter what is on show then call rebuildRecurrence, rebuildDates or rebuildSlots, which empty
 * their part of the dialog and fill it again from calendar_. The time and date pickers are
 * coroutines that come back to these setters after the user has chosen. The widgets and layouts
 * must exist before the first rebuild, so the constructor makes them first.
 */
#include "ui/mode_rules/calendar_dialog.h"

#include "foundation/confirmation_message.h"
#include "foundation/confirmation_title.h"
#include "foundation/dialog_title.h"
#include "foundation/enum_traits.h"
#include "foundation/field_placeholder.h"
#include "foundation/language_state.h"
#include "foundation/loc_key.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "services/uuid_service.h"
#include "ui/mode_rules/mode_rules_services.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/dialogs/basic_dialog_head.h"
#include "widgets/dialogs/localized_pickers.h"
#include "widgets/dialogs/new_confirm_dialog.h"
#include "widgets/fields/date_field.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/switch_field.h"
#include "widgets/fields/tags_suggest.h"
#include "widgets/layout/mv_card.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/recurrence/day_button_grid.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zentavo {

namespace {
QString calendarText(const char* key)
{
    return LocKey(QStringLiteral("calendar_dialog"), QString::fromLatin1(key)).text();
}

QString pageText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// Hides and later deletes what the layout holds: a control may be the one whose signal runs.
void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            clearLayout(inner);
        }
        delete item;
    }
}

// A white bordered box the kit paints, scrolling what it holds (the platform's grey ground
// would show through a bare scroll area).
QWidget* scrollingBox(QWidget* content, int height)
{
    auto* frame
        = new RoundedBox(KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), 8);
    frame->setObjectName(QStringLiteral("bordered_scroll_box"));
    frame->setFixedHeight(height);
    auto* inside = new QVBoxLayout(frame);
    // One pixel on each side keeps the scroll area off the frame's border, which it would
    // otherwise paint over.
    inside->setContentsMargins(1, 1, 1, 1);
    auto* box = new QScrollArea(frame);
    box->setWidget(content);
    box->setWidgetResizable(true);
    box->setFrameShape(QFrame::NoFrame);
    box->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget, which turns the content's background filling on.
    content->setAutoFillBackground(false);
    inside->addWidget(box);
    return frame;
}

// The order matters: the dropdown lists its items from here, and rebuildRecurrence selects one by
// its index in this same list.
const QList<RecurrenceType>& recurrenceChoices()
{
    static const QList<RecurrenceType> choices { RecurrenceType::ONE_OFF, RecurrenceType::DAILY,
        RecurrenceType::WEEKEND, RecurrenceType::WEEKDAYS, RecurrenceType::WEEKLY, RecurrenceType::MONTHLY,
        RecurrenceType::ANNUALLY, RecurrenceType::NONE };
    return choices;
}

// "5-3" as "05 Mar", "05-03-2026" as "05 Mar 2026"; an entry that does not read stays as it is.
QString chipText(const QString& entry, bool dated)
{
    const QLocale locale;
    if (dated) {
        const QDate date = QDate::fromString(entry, QStringLiteral("dd-MM-yyyy"));
        return date.isValid() ? locale.toString(date, QStringLiteral("dd MMM yyyy")) : entry;
    }
    // Day and month entries carry no year, so a fixed one is added for parsing. 2000 is a leap
    // year, so "29-2" reads too and becomes "29 Feb".
    const QDate day = QDate::fromString(entry + QStringLiteral("-2000"), QStringLiteral("d-M-yyyy"));
    return day.isValid() ? locale.toString(day, QStringLiteral("dd MMM")) : entry;
}
} // namespace

// Builds the fixed controls once, with empty boxes for the parts that depend on the calendar, and
// then fills those boxes through the three rebuild methods. The calendar is taken by value, so
// edits stay inside the dialog until saved() is emitted.
CalendarDialog::CalendarDialog(const ModeRulesServices& services, Calendar calendar, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , calendar_(std::move(calendar))
{
    setObjectName(QStringLiteral("CalendarDialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(8);

    recurrence_ = new InputDropdownField<RecurrenceType>(InputDropdownField<RecurrenceType>::Params {
        .id = QStringLiteral("calendar_dialog_recurrence_drop_down"),
        .findValue = [](const RecurrenceType& type) { return valueName(type); },
        .label = pageText("global", "recurrence"),
        .items = recurrenceChoices(),
        .value = calendar_.recurrenceType(),
        .onChanged = [this](const std::optional<RecurrenceType>& type) { setRecurrenceType(type); },
        .itemLabel = [](const RecurrenceType& type) { return title(type); },
    });
    column->addWidget(recurrence_);

    recurrenceBox_ = new QWidget;
    recurrenceLayout_ = new QVBoxLayout(recurrenceBox_);
    recurrenceLayout_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(recurrenceBox_);

    datesBox_ = new QWidget;
    datesLayout_ = new QVBoxLayout(datesBox_);
    datesLayout_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(datesBox_);

    auto* slotsRow = new QHBoxLayout;
    slotsRow->addWidget(new PlainLabel(pageText("global", "access_times")), 1);
    // The kit's pill, as the rule dialog's button for a calendar entry.
    slotsRow->addWidget(new ProgressButton(ProgressButton::Params {
        .id = QStringLiteral("tid_btn_add_time_slot_calendar_dialog"),
        .onPressed = [this] { addTimeSlot(); },
        .styles = ButtonStyles::PRIMARY(),
        .text = pageText("time_slot_dialog", "add_item"),
        .icon = MaterialIconFont::icon(MaterialGlyph::add, KitPalette::color(KitPalette::white), 20),
        .height = 40,
    }));
    column->addLayout(slotsRow);
    auto* slotList = new QWidget;
    slotsLayout_ = new QVBoxLayout(slotList);
    slotsLayout_->setContentsMargins(6, 6, 6, 6);
    slotsLayout_->setSpacing(6);
    // The list gets its layout before it goes into the scroll area, as QScrollArea needs in order
    // to size and show its content.
    slotsBox_ = scrollingBox(slotList, 100);
    column->addWidget(slotsBox_);

    title_ = new InputField(InputField::Params {
        .id = QStringLiteral("calender_dialog_title"),
        .label = FieldPlaceholder::TITLE_OPTIONAL(),
        .hint = calendarText("optional_title_hint"),
        .value = calendar_.fields().title.value_or(QString()),
        .onChanged = [this](const QString& text) { setTitle(text); },
    });
    column->addWidget(title_);

    errorLabel_ = new PlainLabel;
    errorLabel_->setObjectName(QStringLiteral("calendar_dialog_error"));
    errorLabel_->setWordWrap(true);
    QPalette errorInk = errorLabel_->palette();
    errorInk.setColor(QPalette::WindowText, KitPalette::color(KitPalette::errorRed));
    errorLabel_->setPalette(errorInk);
    column->addWidget(errorLabel_);
    column->addStretch(1);

    // Wraps the whole form, so a long set of controls, such as the annual grid with its chips,
    // scrolls instead of stretching the dialog.
    auto* scroll = new QScrollArea;
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The body takes the dialog's width and scrolls only up and down, on the dialog's white.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    scroll->setMinimumWidth(520);

    frame_ = new BasicDialogHead(BasicDialogHead::Params {
        .title = calendar_.id() ? DialogTitle::CALENDAR_EDIT() : pageText("app_constants", "add_calendar"),
        .child = scroll,
        .onSave = [this]() -> QCoro::Task<Outcome<void>> {
            // Checked again at the moment of saving. A failing calendar is neither emitted nor
            // closes the dialog; validation() has then put the reason in the error line.
            if (validation()) {
                // Receivers get a reference to this copy, so it stays the same even if one of them
                // changes the dialog while the signal runs.
                const Calendar result = calendar_;
                Q_EMIT saved(result);
                BlurredPopup::close(this);
            }
            co_return Outcome<void>::success();
        },
        .validation = [this] { return validation(); },
        .id = QStringLiteral("tid_calendar"),
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
    // These calls need the boxes, the dropdown and their layouts made above; the frame is
    // rerendered last, when the form is complete.
    rebuildRecurrence();
    rebuildDates();
    rebuildSlots();
    frame_->rerender();
}

// Gives the text of the first check that fails, or an empty string for a calendar that may be
// saved. It reads nothing but its argument, so it can be used without a dialog.
QString CalendarDialog::validationText(const Calendar& calendar)
{
    // An end equal to the start passes, and a calendar without an end skips the check.
    if (calendar.endDate()
        && calendar.endDate()->toMillisecondsSinceEpoch() < calendar.startDate().toMillisecondsSinceEpoch())
        return QStringLiteral("Error: Start date cannot be > end date");
    if (calendar.timeSlots().isEmpty())
        return QStringLiteral("Error: Empty access times");
    // Daily recurrence needs no entries, since it has no days to choose between; the other types
    // do.
    if (calendar.recurrenceList().isEmpty() && calendar.recurrenceType() != RecurrenceType::DAILY)
        return QStringLiteral("Error: Recurrence list cannot be empty");
    for (const CalendarTimeSlot& slot : calendar.timeSlots()) {
        // An end of 0 is let through whatever the start, so a slot can run up to midnight: 79200
        // to 0 (22:00 to 00:00) passes, while 32400 to 28800 (09:00 to 08:00) fails. Equal times
        // pass as well.
        if (slot.endTime() != 0 && slot.endTime() < slot.startTime())
            return QStringLiteral(
                "Error: One of the access times are invalid. Start time cannot be > end time");
    }
    return QString();
}

// Refreshes error_ and the error line along with giving the answer, so calling it has a visible
// effect.
bool CalendarDialog::validation()
{
    const QString text = validationText(calendar_);
    error_ = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    // The label is null until the constructor has made it.
    if (errorLabel_)
        errorLabel_->setText(error_.value_or(QString()));
    return !error_;
}

// The common way in for changes. It does not rebuild any box, so a setter whose change affects the
// controls on show has to call the matching rebuild method afterwards. The old error goes, as it
// described the calendar before the change.
void CalendarDialog::edit(const Calendar& calendar)
{
    calendar_ = calendar;
    error_ = std::nullopt;
    rerender();
}

void CalendarDialog::rerender()
{
    errorLabel_->setText(error_.value_or(QString()));
    frame_->rerender();
}

QString CalendarDialog::oneOffEntry(const Timestamp& date) const
{
    // Borrowed from the factory so that the entry has the same form as in a calendar made by
    // instanceOneOff; value(0) gives an empty string if the list is empty.
    return Calendar::instanceOneOff(date).recurrenceList().value(0);
}

void CalendarDialog::setRecurrenceType(std::optional<RecurrenceType> type)
{
    // A cleared choice or the type already held changes nothing. Without this, reporting a preset
    // type again would replace the calendar and lose the edits made to it.
    if (!type || *type == calendar_.recurrenceType())
        return;
    // Read before the switch, because the presets below replace calendar_ but are made for the
    // same start.
    const Timestamp start = calendar_.startDate();
    // A preset replaces the calendar but keeps its id: the rule dialog then replaces the
    // calendar being edited instead of adding a second one beside it.
    const auto preset = [this](Calendar made) {
        // Apart from the id, everything comes from the newly made calendar: the former title, end
        // date and time slots are not copied into it.
        return made.copyWith(
            Calendar::Changes { .id = std::optional<std::optional<QString>>(std::in_place, calendar_.id()) });
    };
    switch (*type) {
    case RecurrenceType::DAILY:
        calendar_ = preset(Calendar::instanceDaily(start));
        break;
    case RecurrenceType::WEEKEND:
        calendar_ = preset(Calendar::instanceWeekend(start));
        break;
    case RecurrenceType::WEEKDAYS:
        calendar_ = preset(Calendar::instanceWeekdays(start));
        break;
    case RecurrenceType::ONE_OFF:
        // The start date is the one date of a one-off calendar.
        calendar_ = calendar_.copyWith(Calendar::Changes {
            .recurrenceType = *type, .recurrenceList = QStringList { oneOffEntry(start) } });
        break;
    default:
        // Weekly, monthly, annual and freely dated calendars write their entries in different
        // forms, so old entries are dropped and not carried over. The list is then empty, and
        // validation() fails until a day or date is chosen; title, dates and time slots stay.
        calendar_ = calendar_.copyWith(
            Calendar::Changes { .recurrenceType = *type, .recurrenceList = QStringList {} });
        break;
    }
    error_ = std::nullopt;
    // A preset can bring another title, so the field is brought into line, but not while the user
    // has the focus in it, where new text would disturb typing.
    if (!title_->hasEditorFocus() && title_->text() != calendar_.fields().title.value_or(QString()))
        title_->setText(calendar_.fields().title.value_or(QString()));
    // All three boxes are rebuilt because a change of type can alter the days, the dates on show
    // and, through a preset, the time slots.
    rebuildRecurrence();
    rebuildDates();
    rebuildSlots();
    rerender();
}

// Changes which month the annual grid shows and leaves the calendar alone, so days chosen in other
// months stay in the list.
void CalendarDialog::setMonth(MonthType month)
{
    month_ = month;
    error_ = std::nullopt;
    rebuildRecurrence();
    rerender();
}

void CalendarDialog::setStartDate(const Timestamp& date)
{
    Calendar::Changes changes { .startDate = date };
    // The list of a one-off calendar holds its start date, so both change in one step; otherwise
    // the calendar would start on the new date and still recur on the old one.
    if (calendar_.recurrenceType() == RecurrenceType::ONE_OFF)
        changes.recurrenceList = QStringList { oneOffEntry(date) };
    edit(calendar_.copyWith(changes));
    rebuildDates();
}

void CalendarDialog::setEndSwitch(bool on)
{
    // Switching on proposes the current moment as the end. If the start is still ahead, say
    // tomorrow, the date check fails until a later end is picked.
    const std::optional<Timestamp> end = on ? std::optional<Timestamp>(s_.time.now()) : std::nullopt;
    // Two levels of optional tell "leave the end alone" from "set it to none": the outer one is
    // filled here even when the inner one is empty, which is how switching off removes the end.
    edit(calendar_.copyWith(
        Calendar::Changes { .endDate = std::optional<std::optional<Timestamp>>(std::in_place, end) }));
    // The field for the end date appears or goes with the switch, so the box has to be laid out
    // again.
    rebuildDates();
}

// Needs no rebuild: the field that reports the date is already on show, and no other control
// depends on it.
void CalendarDialog::setEndDate(const Timestamp& date)
{
    edit(calendar_.copyWith(
        Calendar::Changes { .endDate = std::optional<std::optional<Timestamp>>(std::in_place, date) }));
}

void CalendarDialog::setTitle(const QString& title)
{
    // Text equal to the stored title is ignored. With no title stored, even an empty text goes on
    // and is stored as an empty title.
    if (calendar_.fields().title.value_or(QString()) == title && calendar_.fields().title)
        return;
    edit(calendar_.copyWith(
        Calendar::Changes { .title = std::optional<std::optional<QString>>(std::in_place, title) }));
}

// Serves the day grids, the removal of chips and typed dates. With "5-3" in the list, a tap on
// that day takes it out, and the next tap appends it at the end.
void CalendarDialog::onChangedRecurrenceList(const QString& entry)
{
    QStringList list = calendar_.recurrenceList();
    if (list.contains(entry))
        list.removeAll(entry);
    else
        list.append(entry);
    edit(calendar_.copyWith(Calendar::Changes { .recurrenceList = list }));
    rebuildRecurrence();
}

// Used for picked dates: picking the same date twice leaves it in the list, where the toggle would
// take it out again.
void CalendarDialog::addToRecurrenceList(const QString& entry)
{
    if (calendar_.recurrenceList().contains(entry))
        return;
    QStringList list = calendar_.recurrenceList();
    list.append(entry);
    edit(calendar_.copyWith(Calendar::Changes { .recurrenceList = list }));
    rebuildRecurrence();
}

bool CalendarDialog::addTypedDate(const QString& text)
{
    // The two-digit form is tried first, then the one without leading zeros. Both "05/03/2026" and
    // "5/3/2026" end up as the entry "05-03-2026"; a date that does not exist, such as 31/02/2026,
    // returns false and changes nothing.
    const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
    const QDate shortYear
        = date.isValid() ? date : QDate::fromString(text.trimmed(), QStringLiteral("d/M/yyyy"));
    if (!shortYear.isValid())
        return false;
    onChangedRecurrenceList(shortYear.toString(QStringLiteral("dd-MM-yyyy")));
    return true;
}

void CalendarDialog::addTimeSlot()
{
    QList<CalendarTimeSlot> slotList = calendar_.timeSlots();
    // A new slot starts and ends at 0, which passes the time check, and gets an id of its own, by
    // which later edits and removal find it.
    slotList.append(CalendarTimeSlot(s_.uuids.v4(), 0, 0));
    edit(calendar_.copyWith(Calendar::Changes { .timeSlots = slotList }));
    rebuildSlots();
}

void CalendarDialog::onChangedTimeSlotStartTime(const CalendarTimeSlot& slot, qint64 seconds)
{
    QList<CalendarTimeSlot> slotList = calendar_.timeSlots();
    // The slot is found by id, not by its times, since two slots may have equal times.
    slotList.removeIf([&](const CalendarTimeSlot& s) { return s.id() == slot.id(); });
    slotList.append(slot.copyWith(CalendarTimeSlot::Changes { .startTime = seconds }));
    edit(calendar_.copyWith(Calendar::Changes { .timeSlots = slotList }));
    // Each time box holds its own copy of the slot, so new boxes are needed after a change.
    // Otherwise picking the end next would start from a copy with the old start and bring that
    // start back.
    rebuildSlots();
}

// The counterpart for the end time: the start is taken from the slot passed in, not looked up in
// the calendar.
void CalendarDialog::onChangedTimeSlotEndTime(const CalendarTimeSlot& slot, qint64 seconds)
{
    QList<CalendarTimeSlot> slotList = calendar_.timeSlots();
    slotList.removeIf([&](const CalendarTimeSlot& s) { return s.id() == slot.id(); });
    slotList.append(slot.copyWith(CalendarTimeSlot::Changes { .endTime = seconds }));
    edit(calendar_.copyWith(Calendar::Changes { .timeSlots = slotList }));
    rebuildSlots();
}

void CalendarDialog::removeTimeSlot(const QString& slotId)
{
    QList<CalendarTimeSlot> slotList = calendar_.timeSlots();
    slotList.removeIf([&](const CalendarTimeSlot& s) { return s.id() == slotId; });
    edit(calendar_.copyWith(Calendar::Changes { .timeSlots = slotList }));
    rebuildSlots();
}

// Shows the controls that fit the recurrence type: a day grid for weekly and monthly, a month
// choice with grid and chips for annual, and a date button with chips for freely chosen dates. The
// list comes from calendar_, so this must run after the change is stored.
void CalendarDialog::rebuildRecurrence()
{
    clearLayout(recurrenceLayout_);
    // Keeps the dropdown in step with the calendar when the type was set from code and not through
    // the dropdown.
    recurrence_->setValueIndex(static_cast<int>(recurrenceChoices().indexOf(calendar_.recurrenceType())));
    const RecurrenceType type = calendar_.recurrenceType();
    const auto grid = [this](QList<DayButtonGrid::Cell> cells) {
        recurrenceLayout_->addWidget(new PlainLabel(calendarText("repeat_on")));
        recurrenceLayout_->addWidget(new DayButtonGrid(DayButtonGrid::Params {
            .cells = std::move(cells),
            .chosen = calendar_.recurrenceList(),
            .idForm = DayButtonGrid::IdForm::pair,
            .onTap = [this](const QString& entry) { onChangedRecurrenceList(entry); },
        }));
    };
    const auto chips = [this](bool dated) {
        auto* field = new TagsSuggest<QString>(TagsSuggest<QString>::Params {
            .tagLabel = [dated](const QString& entry) { return chipText(entry, dated); },
            .tags = calendar_.recurrenceList(),
            .id = QStringLiteral("calendar_dialog_chips"),
            .readOnly = true,
            .alignment = Qt::AlignLeft,
            .onTagRemoved
            = [this](const QString& entry, const QList<QString>&) { onChangedRecurrenceList(entry); },
        });
        // A read-only field has no input to carry the id: the field itself does.
        field->setObjectName(QStringLiteral("calendar_dialog_chips"));
        recurrenceLayout_->addWidget(field);
    };
    switch (type) {
    case RecurrenceType::WEEKLY:
        grid(DayButtonGrid::weekCells());
        break;
    case RecurrenceType::MONTHLY:
        grid(DayButtonGrid::monthCells());
        break;
    case RecurrenceType::ANNUALLY: {
        QList<MonthType> months;
        // Relies on the values of MonthType running from 0 for January to 11 for December.
        for (int m = 1; m <= 12; ++m)
            months.append(static_cast<MonthType>(m - 1));
        QString label = pageText("data_time_extensions", "month");
        // Writing to the first character needs a text that has one.
        if (!label.isEmpty())
            label[0] = label.at(0).toUpper();
        recurrenceLayout_->addWidget(new InputDropdownField<MonthType>(InputDropdownField<MonthType>::Params {
            .id = QStringLiteral("calendar_dialog_repeat_on"),
            .findValue = [](const MonthType& month) { return valueName(month); },
            .label = label,
            .items = months,
            .value = month_,
            .onChanged =
                [this](const std::optional<MonthType>& month) {
                    if (month)
                        setMonth(*month);
                },
            .itemLabel = [](const MonthType& month) { return title(month); },
        }));
        // Months are numbered 1 to 12 in the entries.
        grid(DayButtonGrid::monthCells(enumIndex(month_) + 1));
        // The grid shows one month at a time, while the chips list the chosen days of all months,
        // so days outside the month on show can be seen and removed.
        chips(false);
        break;
    }
    case RecurrenceType::NONE: {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(new PlainLabel(calendarText("choose_date")), 1);
        // Tests add a date through addTypedDate, the control's automation hook.
        auto* add = new QPushButton(
            MaterialIconFont::icon(MaterialGlyph::add, KitPalette::color(KitPalette::brandBlue), 20),
            calendarText("add_date"));
        add->setObjectName(QStringLiteral("tid_btn_show_date_picker_calendar_dialog"));
        add->setFlat(true);
        add->setCursor(Qt::PointingHandCursor);
        // The click does not wait for the picker: the task runs on by itself, and the empty
        // continuation takes its end.
        connect(add, &QPushButton::clicked, this, [this] { pickDate().then([] {}); });
        line->addWidget(add);
        recurrenceLayout_->addWidget(row);
        chips(true);
        break;
    }
    // Daily, weekend, weekday and one-off calendars get no control here, because their entries
    // come from the preset or the start date.
    default:
        break;
    }
}

void CalendarDialog::rebuildDates()
{
    clearLayout(datesLayout_);
    // Freely chosen dates stand in the list themselves, so neither a start nor an end is offered.
    if (calendar_.recurrenceType() == RecurrenceType::NONE)
        return;
    datesLayout_->addWidget(new DateField(
        DateField::Params {
            .id = QStringLiteral("calendar_dialog_start_date"),
            .label = calendarText("start_date"),
            .value = TimestampExtensions::toDayStart(calendar_.startDate()),
            .onChanged = [this](const Timestamp& date) { setStartDate(date); },
        },
        s_.time));
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(new PlainLabel(calendarText("ends_on")));
    auto* endSwitch = new SwitchField(SwitchField::Params {
        .value = calendar_.endDate().has_value(),
        .onChanged = [this](bool on) { setEndSwitch(on); },
    });
    endSwitch->setObjectName(QStringLiteral("calender_dialog_switch_end_date"));
    row->addWidget(endSwitch);
    datesLayout_->addLayout(row);
    // The second field is shown while an end is set, which also keeps the dereference below valid.
    if (calendar_.endDate()) {
        datesLayout_->addWidget(new DateField(
            DateField::Params {
                .id = QStringLiteral("calendar_dialog_ends_date"),
                .label = calendarText("end_date"),
                .value = TimestampExtensions::toDayStart(*calendar_.endDate()),
                .onChanged = [this](const Timestamp& date) { setEndDate(date); },
            },
            s_.time));
    }
}

QWidget* CalendarDialog::timeBox(const CalendarTimeSlot& slot, bool start)
{
    const qint64 seconds = start ? slot.startTime() : slot.endTime();
    auto* text = new PlainLabel(CalendarTimeSlot::to24StringFormat(seconds));
    auto* box = new MVCard(MVCard::Params {
        .child = text,
        .onTap = [this, slot, start] { pickTime(slot, start).then([] {}); },
        .contentInsets = QMargins(12, 6, 12, 6),
        .borderRadius = 8,
    });
    // The name holds both times and which of the two this box shows, so it changes whenever the
    // slot is edited.
    box->setObjectName(QStringLiteral("tid_calendar_dialog_access_time_")
        + CalendarTimeSlot::to24StringFormat(slot.startTime()) + QLatin1Char('_')
        + CalendarTimeSlot::to24StringFormat(slot.endTime())
        + (start ? QStringLiteral("_start_time") : QStringLiteral("_end_time")));
    return box;
}

void CalendarDialog::rebuildSlots()
{
    clearLayout(slotsLayout_);
    for (const CalendarTimeSlot& slot : calendar_.timeSlots()) {
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(timeBox(slot, true));
        row->addWidget(new PlainLabel(QStringLiteral("–")));
        row->addWidget(timeBox(slot, false));
        row->addStretch(1);
        // The kit's icon button in the delete red, with its round highlight under the pointer.
        auto* remove = new ZtIconButton(ZtIconButton::Params {
            .icon
            = MaterialIconFont::icon(MaterialGlyph::deleteBin, KitPalette::color(KitPalette::errorRed), 20),
            .onPressed = [this, slot] { confirmRemoveSlot(slot); },
            .iconSize = 20,
            .color = KitPalette::color(KitPalette::errorRed),
            .padding = QMargins(4, 4, 4, 4),
        });
        // Named after the end in seconds of the day: a slot ending at 17:00 gives
        // "tid_delete_61200".
        remove->setObjectName(QStringLiteral("tid_delete_") + QString::number(slot.endTime()));
        row->addWidget(remove);
        slotsLayout_->addWidget(new MVCard(MVCard::Params {
            .child = content,
            .color = KitPalette::withAlpha(KitPalette::brandBlue, 0.1),
        }));
    }
    // Keeps the slots together at the top of the box; clearLayout removed the earlier stretch, so
    // it is added on each rebuild.
    slotsLayout_->addStretch(1);
}

// The slot comes by value because the coroutine outlives the call that started it; a reference
// could be dangling once the picker returns.
QCoro::Task<void> CalendarDialog::pickTime(CalendarTimeSlot slot, bool start)
{
    // The dialog may be destroyed while the picker is open. The guarded pointer turns null then
    // and is tested before any member is touched.
    QPointer<CalendarDialog> self(this);
    const qint64 seconds = start ? slot.startTime() : slot.endTime();
    // Splits seconds of the day into hour and minute: 34200 gives 9 and 1800 / 60 = 30, so 09:30.
    // The remainder by 24 turns 86400 into hour 0, since QTime has no hour 24.
    const QTime initial(static_cast<int>(seconds / 3600) % 24, static_cast<int>(seconds % 3600) / 60);
    QCoro::Task<std::optional<QTime>> picking
        = showLocalizedTimePicker(this, initial, LanguageState::selectedAppLocale());
    const std::optional<QTime> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    // The way back to seconds of the day: 09:30 becomes 32400 + 1800 = 34200.
    const qint64 chosen = picked->hour() * 3600LL + picked->minute() * 60LL;
    if (start)
        onChangedTimeSlotStartTime(slot, chosen);
    else
        onChangedTimeSlotEndTime(slot, chosen);
}

QCoro::Task<void> CalendarDialog::pickDate()
{
    QPointer<CalendarDialog> self(this);
    // The day offered first comes from the time service, while the limits of 360 days either way
    // are counted from the system's date.
    const QDate today = s_.time.nowAtDayStart().date();
    const QDate systemToday = QDate::currentDate();
    QCoro::Task<std::optional<QDate>> picking = showLocalizedDatePicker(
        this, today, systemToday.addDays(-360), LanguageState::selectedAppLocale(), systemToday.addDays(360));
    const std::optional<QDate> picked = co_await std::move(picking);
    // A closed dialog or a picker left without a choice ends here, and the list stays as it was.
    if (!self || !picked)
        co_return;
    // The two-digit form matches what addTypedDate stores and chipText reads for dated entries, so
    // an equal date is recognised as a duplicate.
    addToRecurrenceList(picked->toString(QStringLiteral("dd-MM-yyyy")));
}

void CalendarDialog::confirmRemoveSlot(const CalendarTimeSlot& slot)
{
    QPointer<CalendarDialog> self(this);
    const QString id = slot.id().value_or(QString());
    auto* confirm = new NewConfirmDialog(NewConfirmDialog::Params {
        .onResult = [self, id](bool yes) -> QCoro::Task<void> {
            if (yes && self)
                self->removeTimeSlot(id);
            co_return;
        },
        .title = ConfirmationTitle::TIME_SLOT(),
        .message = ConfirmationMessage::TIME_SLOT(),
    });
    confirm->showConfirmDialog(this);
}

} // namespace zentavo

#include "moc_calendar_dialog.cpp"
