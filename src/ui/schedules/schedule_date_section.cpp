/*
 * Edits one optional Calendar and redraws its controls from it after each change. The controls'
 * handlers build a changed copy and pass it to edit, which stores it, rebuilds the widgets and
 * then emits scheduleChanged. Three values drive the drawing: the schedule, the current error and
 * the month shown for yearly dates. The recurrence list holds text entries whose form depends on
 * the recurrence type: day names, days of a month, day and month, or full dates. An owner calls
 * validate before taking the schedule, since edits are stored unchecked.
 */
#include "ui/schedules/schedule_date_section.h"
#include "ui/schedules/schedule_parts.h"

#include "foundation/enum_traits.h"
#include "foundation/field_placeholder.h"
#include "foundation/language_state.h"
#include "foundation/loc_key.h"
#include "foundation/recurrence_type.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "widgets/buttons/text_button_t.h"
#include "widgets/dialogs/localized_pickers.h"
#include "widgets/fields/date_field.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/tags_suggest.h"
#include "widgets/fields/value_picker_field.h"
#include "widgets/recurrence/day_button_grid.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/warning_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

namespace {
// The page defaults to this view's own texts; shared words such as "reset" name another page.
QString _loc(const char* key, const char* page = "manage_schedule_view")
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// Material icons repeat and calendar_month.
constexpr char32_t repeatGlyph = 0xe040;
constexpr char32_t calendarGlyph = 0xebcc;
// The date link offers 360 days either side of today.
constexpr qint64 dateLinkRangeDays = 31104000 / 86400;

// The order here is the order in the dropdown. The list is built once, so the returned reference
// stays valid.
const QList<RecurrenceType>& recurrenceChoices()
{
    static const QList<RecurrenceType> choices { RecurrenceType::ONE_OFF, RecurrenceType::DAILY,
        RecurrenceType::WEEKEND, RecurrenceType::WEEKDAYS, RecurrenceType::WEEKLY, RecurrenceType::MONTHLY,
        RecurrenceType::ANNUALLY, RecurrenceType::NONE };
    return choices;
}

// Sunday first, as the entries "Sun" to "Sat", labelled by the week's short day names.
QList<DayButtonGrid::Cell> weekCells()
{
    // The two arrays run in parallel, so index 1 must be Monday in both. The keys only find a
    // label; the entries are what lands in the recurrence list, so they stay the same in whatever
    // language is shown.
    static const char* const keys[] { "sun", "mon", "tue", "wed", "thu", "fri", "sat" };
    static const char* const entries[] { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
    QList<DayButtonGrid::Cell> cells;
    for (int day = 0; day < 7; ++day)
        cells.append(
            { .label = _loc(keys[day], "app_constants"), .entry = QString::fromLatin1(entries[day]) });
    return cells;
}

} // namespace

// rebuild comes last because it fills column_ and reads the schedule. No signal is emitted for the
// schedule passed in.
ScheduleDateSection::ScheduleDateSection(
    Use use, const TimeService& time, std::optional<Calendar> schedule, QWidget* parent)
    : QWidget(parent)
    , use_(use)
    , time_(time)
    , schedule_(std::move(schedule))
{
    setObjectName(QStringLiteral("schedule_date_section"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(10);
    rebuild();
}

// Having no schedule reads as ONE_OFF, so callers that need to tell the two apart must look at
// schedule_ itself.
RecurrenceType ScheduleDateSection::shownRecurrence() const
{
    return schedule_ ? schedule_->recurrenceType() : RecurrenceType::ONE_OFF;
}

// The message is a widget made by rebuild, so setting or clearing it means drawing the section
// again. The schedule is untouched and scheduleChanged is not emitted.
void ScheduleDateSection::setError(std::optional<QString> error)
{
    error_ = std::move(error);
    rebuild();
}

// Checks the order of the dates first, then that there is something to recur on. Equal start and
// end times pass, since only an earlier end is refused. DAILY needs no entries; the other types,
// ONE_OFF included, fail with an empty list. A WEEKLY schedule whose last day was tapped off is
// therefore caught here and not while editing.
std::optional<QString> ScheduleDateSection::validateDate(const Calendar& schedule)
{
    if (schedule.endDate()
        && schedule.endDate()->toMillisecondsSinceEpoch() < schedule.startDate().toMillisecondsSinceEpoch())
        return _loc("error_message_compare_date", "app_constants");
    if (schedule.recurrenceType() == RecurrenceType::DAILY || !schedule.recurrenceList().isEmpty())
        return std::nullopt;
    return _loc("error_message_recurrence_empty_list", "app_constants");
}

// Without a schedule there is nothing to check and the result is true. A pass also goes through
// setError, which removes a message left from an earlier attempt.
bool ScheduleDateSection::validate()
{
    setError(schedule_ ? validateDate(*schedule_) : std::nullopt);
    return !error_;
}

// The widgets are rebuilt before the signal, so a listener finds the section already showing the
// new schedule. The rebuild draws error_ too, so a caller that wants an old message gone must
// clear it first.
void ScheduleDateSection::edit(std::optional<Calendar> schedule)
{
    schedule_ = std::move(schedule);
    rebuild();
    Q_EMIT scheduleChanged();
}

// Switches the type, deciding for each one how much of the present schedule survives.
void ScheduleDateSection::chooseRecurrence(RecurrenceType type)
{
    error_ = std::nullopt;
    // Choosing the shown type again must not wipe its entries, so this only drops the error. It
    // also means that choosing ONE_OFF with no schedule creates none, because that is already what
    // is shown.
    if (type == shownRecurrence()) {
        rebuild();
        return;
    }
    // A new type keeps the present start date, or begins at the start of today when there is no
    // schedule yet.
    const Timestamp start
        = schedule_ ? schedule_->startDate() : Timestamp::fromDateTime(time_.nowAtDayStart());
    // The weekly kinds keep the schedule's dates, slots and interval with an empty list.
    const auto emptied = [this, type] {
        return schedule_ ? schedule_->copyWith(
                   Calendar::Changes { .recurrenceType = type, .recurrenceList = QStringList {} })
                         : Calendar::instance(type, time_.now());
    };
    switch (type) {
    // For a transaction, emptied() takes its copying branch here: without a schedule ONE_OFF is
    // already shown and the method has returned. The empty list then fails validateDate until a
    // date is picked.
    case RecurrenceType::ONE_OFF:
        // A transaction's one-off takes its date from the start picked next.
        edit(use_ == Use::transaction ? emptied() : Calendar::instanceOneOff(start));
        break;
    // This type and the three below are built afresh from the start date alone, so the old
    // schedule's interval and end date are not passed on.
    case RecurrenceType::DAILY:
        edit(Calendar::instanceDaily(start));
        break;
    case RecurrenceType::WEEKEND:
        edit(Calendar::instanceWeekend(start));
        break;
    case RecurrenceType::WEEKDAYS:
        edit(Calendar::instanceWeekdays(start));
        break;
    case RecurrenceType::NONE:
        edit(Calendar::instanceNone(start));
        break;
    // WEEKLY, MONTHLY and ANNUALLY arrive here. Their entries are written differently, so the old
    // list cannot be carried over: "Mon" means nothing in a grid of month days.
    default:
        edit(emptied());
        break;
    }
}

// A one-off is rebuilt around the picked date, which also creates the schedule if there was none.
// The other types keep their entries, interval and end, and only the start moves.
void ScheduleDateSection::pickStartDate(const Timestamp& date)
{
    Calendar schedule = !schedule_ || shownRecurrence() == RecurrenceType::ONE_OFF
        ? Calendar::instanceOneOff(date)
        : *schedule_;
    edit(schedule.copyWith(Calendar::Changes { .startDate = date }));
}

void ScheduleDateSection::setRepeatInterval(qint64 interval)
{
    if (schedule_)
        edit(schedule_->copyWith(Calendar::Changes { .repeatInterval = interval }));
}

// The outer optional says that the end date is being changed and the inner one holds the new
// value. in_place fills the outer one even when date is empty, so clearing the field removes the
// end date and is not taken as "no change".
void ScheduleDateSection::setEndDate(std::optional<Timestamp> date)
{
    if (schedule_)
        edit(schedule_->copyWith(
            Calendar::Changes { .endDate = std::optional<std::optional<Timestamp>>(std::in_place, date) }));
}

// The month only selects which days the yearly grid offers. It is not part of the schedule, so
// entries from other months stay and scheduleChanged is not emitted.
void ScheduleDateSection::setMonth(MonthType month)
{
    error_ = std::nullopt;
    month_ = month;
    rebuild();
}

// One tap handler serves the day grids: a listed entry is removed, an unlisted one added. The
// match is on the exact text.
void ScheduleDateSection::toggleRecurrenceList(const QString& entry)
{
    if (!schedule_)
        return;
    if (schedule_->recurrenceList().contains(entry))
        removeFromRecurrenceList(entry);
    else
        addToRecurrenceList(entry);
}

// Entries stay unique and in the order they were added. Adding one that is already there leaves
// the list as it was but still redraws and emits scheduleChanged.
void ScheduleDateSection::addToRecurrenceList(const QString& entry)
{
    if (!schedule_)
        return;
    error_ = std::nullopt;
    QStringList list = schedule_->recurrenceList();
    if (!list.contains(entry))
        list.append(entry);
    edit(schedule_->copyWith(Calendar::Changes { .recurrenceList = list }));
}

// Removing the last entry is allowed and leaves an empty list, not an absent schedule.
void ScheduleDateSection::removeFromRecurrenceList(const QString& entry)
{
    if (!schedule_)
        return;
    error_ = std::nullopt;
    QStringList list = schedule_->recurrenceList();
    list.removeAll(entry);
    edit(schedule_->copyWith(Calendar::Changes { .recurrenceList = list }));
}

// Takes a date with or without leading zeros and stores it in the one form that chipText reads
// back: "5/3/2025" becomes "05-03-2025". The stored form must be uniform, or the same day could be
// listed twice. True means that the text was a date, even if it was already listed.
bool ScheduleDateSection::addTypedDate(const QString& text)
{
    QDate day = QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!day.isValid())
        day = QDate::fromString(text.trimmed(), QStringLiteral("d/M/yyyy"));
    if (!day.isValid())
        return false;
    addToRecurrenceList(day.toString(QStringLiteral("dd-MM-yyyy")));
    return true;
}

// Listeners get scheduleChanged first, with the schedule already gone, and then resetPressed,
// which tells a reset apart from other edits.
void ScheduleDateSection::reset()
{
    error_ = std::nullopt;
    edit(std::nullopt);
    Q_EMIT resetPressed();
}

// DAILY counts in days and leaves the plural form to the language. The other types that repeat by
// interval, WEEKEND and WEEKDAYS included, count in weeks: 1 gives "week", 2 gives "weeks".
QString ScheduleDateSection::repeatUnit(RecurrenceType type, qint64 interval)
{
    if (type == RecurrenceType::DAILY)
        return LocKey(QStringLiteral("data_time_extensions"), QStringLiteral("days"))
            .pluralText(static_cast<double>(interval));
    return _loc(interval == 1 ? "week" : "weeks", "data_time_extensions");
}

// Turns a stored entry into short text in the app's language. In English "05-03-2025" reads "5 Mar
// 2025" when dated, and "29-2" reads "29 Feb" when not. An entry that does not parse is shown as
// it is.
QString ScheduleDateSection::chipText(const QString& entry, bool dated)
{
    const QLocale locale(LanguageState::localeCode());
    if (dated) {
        const QDate date = QDate::fromString(entry, QStringLiteral("dd-MM-yyyy"));
        return date.isValid() ? locale.toString(date, QStringLiteral("d MMM yyyy")) : entry;
    }
    // A leap year, so that 29 February reads.
    const QDate day = QDate::fromString(entry + QStringLiteral("-2000"), QStringLiteral("d-M-yyyy"));
    return day.isValid() ? locale.toString(day, QStringLiteral("d MMM")) : entry;
}

// Drops the old controls and makes new ones from the current state, so no control needs updating
// in place. The order of the calls is the order on screen, with the error last.
void ScheduleDateSection::rebuild()
{
    ScheduleParts::clear(column_);
    const RecurrenceType shown = shownRecurrence();

    auto* head = new QHBoxLayout;
    head->addWidget(ScheduleParts::heading(_loc("set_date_title")), 1);
    if (schedule_)
        head->addWidget(new TextButtonT(
            QStringLiteral("tid_btn_clear_date"), _loc("reset", "global"), [this] { reset(); }));
    column_->addLayout(head);

    // With NONE the dates are listed one by one below, so a start date field has no place.
    if (shown != RecurrenceType::NONE) {
        column_->addWidget(new DateField(
            DateField::Params {
                .id = ScheduleParts::keyId("date"),
                .label = shown == RecurrenceType::ONE_OFF ? _loc("date", "global") : _loc("starts"),
                .emptyText = use_ == Use::activity ? _loc("anytime", "data_time_extensions")
                                                   : _loc("instant", "mobile_change_balance"),
                .value = schedule_
                    ? std::optional<Timestamp>(TimestampExtensions::toDayStart(schedule_->startDate()))
                    : std::nullopt,
                .onChanged = [this](const Timestamp& date) { pickStartDate(date); },
            },
            time_));
    }
    if (!schedule_ && use_ == Use::activity) {
        column_->addWidget(
            new WarningLabel(_loc("no_schedule_note"), KitPalette::color(KitPalette::brandBlue), std::nullopt,
                Qt::AlignLeft, QStringLiteral("tid_no_schedule_note")));
    }
    column_->addWidget(new InputDropdownField<RecurrenceType>(InputDropdownField<RecurrenceType>::Params {
        .id = QStringLiteral("manage_schedule_recurrence_type"),
        .findValue = [](const RecurrenceType& type) { return valueName(type); },
        .label = _loc("recurrence", "global"),
        .items = recurrenceChoices(),
        .value = shown,
        .onChanged =
            [this](const std::optional<RecurrenceType>& type) {
                // An empty choice is ignored, leaving the schedule as it was.
                if (type)
                    chooseRecurrence(*type);
            },
        .itemLabel = [](const RecurrenceType& type) { return title(type); },
        .prefixIcon
        = MaterialIconFont::label(repeatGlyph, KitPalette::color(KitPalette::descriptionGrey), 20),
    }));
    addDetails();
    // A one-off and a list of single dates have nothing to repeat or end. The schedule_ test is
    // also what addRepeatAndEnd relies on, as it reads the schedule without checking.
    if (schedule_ && shown != RecurrenceType::NONE && shown != RecurrenceType::ONE_OFF)
        addRepeatAndEnd();
    if (error_) {
        auto* error = new WarningLabel(*error_, KitPalette::color(KitPalette::errorRed), std::nullopt,
            Qt::AlignLeft, QStringLiteral("tid_date_validation_error"));
        error->setWordWrap(true);
        column_->addWidget(error);
    }
}

// Adds the controls for the recurrence list that suit the type. The guard comes first because the
// two helpers below read the schedule directly.
void ScheduleDateSection::addDetails()
{
    if (!schedule_)
        return;
    const auto grid = [this](QList<DayButtonGrid::Cell> cells) {
        column_->addWidget(new DayButtonGrid(DayButtonGrid::Params {
            .cells = std::move(cells),
            .chosen = schedule_->recurrenceList(),
            .idForm = DayButtonGrid::IdForm::tuple,
            .onTap = [this](const QString& entry) { toggleRecurrenceList(entry); },
        }));
    };
    // The chips can be removed but not typed into; new entries come from the grid or the date
    // link.
    const auto chips = [this](bool dated) {
        auto* field = new TagsSuggest<QString>(TagsSuggest<QString>::Params {
            .tagLabel = [dated](const QString& entry) { return chipText(entry, dated); },
            .tags = schedule_->recurrenceList(),
            .id = QStringLiteral("tid_schedule_dates"),
            .readOnly = true,
            .alignment = Qt::AlignLeft,
            .onTagRemoved
            = [this](const QString& entry, const QList<QString>&) { removeFromRecurrenceList(entry); },
        });
        field->setObjectName(QStringLiteral("tid_schedule_dates"));
        column_->addWidget(field);
    };
    switch (schedule_->recurrenceType()) {
    case RecurrenceType::WEEKLY:
        grid(weekCells());
        break;
    case RecurrenceType::MONTHLY:
        grid(DayButtonGrid::monthCells());
        break;
    case RecurrenceType::ANNUALLY: {
        QList<MonthType> months;
        // The cast relies on MonthType numbering its months from 0 to 11.
        for (int m = 0; m < 12; ++m)
            months.append(static_cast<MonthType>(m));
        column_->addWidget(new InputDropdownField<MonthType>(InputDropdownField<MonthType>::Params {
            .id = QStringLiteral("calendar_dialog_repeat_on"),
            .findValue = [](const MonthType& month) { return valueName(month); },
            .label = FieldPlaceholder::MONTH(),
            .items = months,
            .value = month_,
            .onChanged =
                [this](const std::optional<MonthType>& month) {
                    if (month)
                        setMonth(*month);
                },
            .itemLabel = [](const MonthType& month) { return title(month); },
            .prefixIcon
            = MaterialIconFont::label(calendarGlyph, KitPalette::color(KitPalette::descriptionGrey), 20),
        }));
        // Months are numbered from 1 in the entries.
        grid(DayButtonGrid::monthCells(enumIndex(month_) + 1));
        // The grid shows a single month, so the chips are where entries from the other months can
        // be seen and removed.
        chips(false);
        break;
    }
    case RecurrenceType::NONE: {
        chips(true);
        // The click handler returns while the picker is still open; the coroutine adds the date
        // itself, so the continuation has nothing to do.
        auto* link = new TextButtonT(QStringLiteral("tid_btn_show_date_picker_calendar_dialog"),
            _loc("add_another_date"), [this] { pickAnotherDate().then([] {}); });
        link->setIcon(
            MaterialIconFont::icon(MaterialGlyph::add, KitPalette::color(KitPalette::brandBlue), 20));
        // Lets a value be set on the link as text, going through addTypedDate in place of the
        // picker.
        TestableWrapper::wrapTestable(link, link->objectName(),
            { .onSetValue = [this](const QVariant& value) { addTypedDate(value.toString()); } });
        auto* row = new QHBoxLayout;
        row->addWidget(link);
        row->addStretch(1);
        column_->addLayout(row);
        break;
    }
    // ONE_OFF, DAILY, WEEKEND and WEEKDAYS offer no entries to choose.
    default:
        break;
    }
}

// Expects a schedule to be present. MONTHLY and ANNUALLY skip the interval row and get only the
// end date.
void ScheduleDateSection::addRepeatAndEnd()
{
    const RecurrenceType type = schedule_->recurrenceType();
    if (type == RecurrenceType::DAILY || type == RecurrenceType::WEEKLY || type == RecurrenceType::WEEKEND
        || type == RecurrenceType::WEEKDAYS) {
        // The interval can be 1 to 99, so zero cannot be picked.
        QList<qint64> numbers;
        for (qint64 n = 1; n <= 99; ++n)
            numbers.append(n);
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(new PlainLabel(_loc("repeat_every", "data_time_extensions")));
        auto* picker = new ValuePickerField<qint64>(ValuePickerField<qint64>::Params {
            .id = QStringLiteral("manage_schedule_repeat_every_picker"),
            .dialogTitle = _loc("repeat_every", "data_time_extensions"),
            .items = numbers,
            .value = schedule_->repeatInterval(),
            .onChanged =
                [this](const std::optional<qint64>& interval) {
                    if (interval)
                        setRepeatInterval(*interval);
                },
            .valueText = [](const std::optional<qint64>& n) { return n ? QString::number(*n) : QString(); },
            .itemLabel = [](const qint64& n) { return QString::number(n); },
            .fontSize = 16,
        });
        picker->setFixedWidth(90);
        row->addWidget(picker);
        // Picking a new interval runs edit and so rebuilds this row, which keeps the unit in step
        // with the number.
        auto* unit = new PlainLabel(repeatUnit(type, schedule_->repeatInterval()));
        unit->setObjectName(QStringLiteral("tid_repeat_unit"));
        row->addWidget(unit);
        row->addStretch(1);
        column_->addLayout(row);
    }
    column_->addWidget(new DateField(DateField::Params {
                                         .id = ScheduleParts::keyId("ends"),
                                         .label = _loc("ends"),
                                         .emptyText = _loc("never"),
                                         .value = schedule_->endDate() ? std::optional<Timestamp>(
                                                      TimestampExtensions::toDayStart(*schedule_->endDate()))
                                                                       : std::nullopt,
                                         .onChanged = [this](const Timestamp& date) { setEndDate(date); },
                                         .onClear = [this] { setEndDate(std::nullopt); },
                                     },
        time_));
}

// Waits for the picker without blocking and adds the chosen day to the list.
QCoro::Task<void> ScheduleDateSection::pickAnotherDate()
{
    // The section can be destroyed while the picker is open. The guarded pointer outlives it in
    // the coroutine, so members may be used after the wait only once self has been tested.
    QPointer<ScheduleDateSection> self(this);
    const QDate today = time_.nowAtDayStart().date();
    QCoro::Task<std::optional<QDate>> picking
        = showLocalizedDatePicker(this, today, today.addDays(-dateLinkRangeDays),
            LanguageState::selectedAppLocale(), today.addDays(dateLinkRangeDays));
    const std::optional<QDate> picked = co_await std::move(picking);
    // Cancelling the picker gives no date and changes nothing.
    if (!self || !picked)
        co_return;
    // Uses the same form as addTypedDate, so a day both typed and picked is listed once. If the
    // schedule was reset in the meantime, the call does nothing.
    addToRecurrenceList(picked->toString(QStringLiteral("dd-MM-yyyy")));
}

} // namespace zentavo

#include "moc_schedule_date_section.cpp"
