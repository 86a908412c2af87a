/*
 * Lets a parent set when an activity is due: its dates, its time, the consequence of missing it
 * and its reminders. The date section holds the schedule itself; the members here hold the rest,
 * and the two boxes for time and reminders are drawn again from them after a change. Without a
 * schedule both boxes are hidden, and saving clears the activity's scheduling. Nothing is stored
 * here: save() checks the input, builds a changed copy of the activity and, for a blocking
 * consequence, a mode rule, then hands them out through the saved signal and the popup's answer.
 */
#include "ui/schedules/manage_activity_schedule_dialog.h"
#include "ui/schedules/schedule_parts.h"

#include "foundation/enum_traits.h"
#include "foundation/loc_key.h"
#include "foundation/time_service.h"
#include "foundation/variant_record.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/mode_rule_meta_type.h"
#include "model/reminder_meta_type.h"
#include "services/uuid_service.h"
#include "ui/schedules/schedule_date_section.h"
#include "ui/schedules/schedule_sheet_frame.h"
#include "ui/schedules/schedules_services.h"
#include "widgets/buttons/text_button_t.h"
#include "widgets/fields/checkbox_field.h"
#include "widgets/fields/error_line_reveal.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/multi_dropdown_field.h"
#include "widgets/fields/tags_suggest.h"
#include "widgets/fields/time_field.h"
#include "widgets/images/mode_image_widget.h"
#include "widgets/layout/divider.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/warning_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

namespace {
// Texts come from this dialog's page by default; shared ones name theirs, as "global" for the
// reset buttons and "app_constants" for the validation messages.
QString _loc(const char* key, const char* page = "manage_schedule_view")
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

const QString reminderDialog = QStringLiteral("ReminderDialog");

// A time of day in seconds as the time field's "HH:mm:ss".
QString fieldTime(qint64 seconds)
{
    return CalendarTimeSlot::to24StringFormat(seconds) + QStringLiteral(":00");
}

// Seconds within the minute are dropped, in line with fieldTime(), which writes ":00". Example:
// 07:30:45 gives 7 * 3600 + 30 * 60 = 27000.
qint64 secondsOf(const QTime& time)
{
    return time.hour() * 3600LL + time.minute() * 60LL;
}

QWidget* modeChip(const Profile& mode, double size)
{
    auto* chip = new QWidget;
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new ModeImageWidget(size, mode));
    row->addWidget(new PlainLabel(mode.displayName()));
    return chip;
}
} // namespace

// Turns the stored activity into the dialog's state first and builds the widgets after, since
// rebuild() reads that state and the date section. The services are kept by reference and must
// outlive the dialog.
ManageActivityScheduleDialog::ManageActivityScheduleDialog(
    const SchedulesServices& services, Activity activity, std::optional<ModeRule> rule, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , activity_(std::move(activity))
    , rule_(std::move(rule))
    , slot_(defaultSlot())
{
    setObjectName(QStringLiteral("ManageActivityScheduleDialog"));
    // Just the first calendar is edited, and save() writes back a list with that one schedule.
    const QList<Calendar>& calendars = activity_.fields().calendars;
    const std::optional<Calendar> schedule
        = calendars.isEmpty() ? std::nullopt : std::optional<Calendar>(calendars.first());
    const std::optional<CalendarTimeSlot>& stored = activity_.fields().timeSlot;
    // A schedule stored without a time slot means "no due time" and gets an empty slot; an
    // activity with neither starts from the default slot.
    slot_ = stored ? *stored : (schedule ? CalendarTimeSlot(std::nullopt, 0, 0) : defaultSlot());
    // A start of 0 stands for "no start". A stored slot of 0 to 61200 (17:00) opens as DUE, one of
    // 57600 to 61200 (16:00 to 17:00) as RANGE.
    if (stored || !schedule)
        timeType_ = slot_.startTime() != 0 ? ScheduleTimeType::RANGE : ScheduleTimeType::DUE;
    else
        timeType_ = ScheduleTimeType::NO_DUE_TIME;
    reminders_ = activity_.fields().reminders;
    // The consequence is not stored as one value: it is worked out from the activity and its rule,
    // with a null pointer when there is no rule.
    consequence_ = activity_.getConsequencesType(rule_ ? &*rule_ : nullptr);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(16);
    // Has to exist before the first rebuild(), which asks it whether there is a schedule.
    date_ = new ScheduleDateSection(ScheduleDateSection::Use::activity, s_.time, schedule);
    connect(date_, &ScheduleDateSection::scheduleChanged, this, [this] { rebuild(); });
    connect(date_, &ScheduleDateSection::resetPressed, this, [this] { onDateReset(); });
    column->addWidget(date_);
    timeBox_ = new QWidget;
    timeLayout_ = new QVBoxLayout(timeBox_);
    timeLayout_->setContentsMargins(0, 0, 0, 0);
    timeLayout_->setSpacing(10);
    column->addWidget(timeBox_);
    reminderBox_ = new QWidget;
    reminderLayout_ = new QVBoxLayout(reminderBox_);
    reminderLayout_->setContentsMargins(0, 0, 0, 0);
    reminderLayout_->setSpacing(10);
    column->addWidget(reminderBox_);
    column->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ScheduleSheetFrame(ScheduleSheetFrame::Params {
        .title = _loc("title_activity"),
        .body = body,
        .cancelId = QStringLiteral("global::cancel"),
        .saveId = QStringLiteral("global::save"),
        .onClose = [this] { close(std::nullopt); },
        .onSave = [this] { save(); },
    }));
    rebuild();
    // The account's modes follow the hub while the dialog is open; the choice is made once.
    s_.hub.streams().listOfProfiles.listen(this, [this](const std::optional<QList<Profile>>& list) {
        // An empty optional is passed over, so the modes received before stay on offer.
        if (list)
            setModes(*list);
    });
}

// The hub's listener was registered with this dialog as its context: it goes with it.
ManageActivityScheduleDialog::~ManageActivityScheduleDialog() = default;

// The activity is required, the rule is not: without "modeRule" the dialog opens for an activity
// that has no blocking rule yet.
std::unique_ptr<ManageActivityScheduleDialog> ManageActivityScheduleDialog::makeNamed(
    const SchedulesServices& services, const QVariantMap& arguments)
{
    const std::optional<Activity> activity
        = variantRecord<Activity>(arguments.value(QStringLiteral("activity")));
    if (!activity)
        return nullptr;
    return std::make_unique<ManageActivityScheduleDialog>(
        services, *activity, variantRecord<ModeRule>(arguments.value(QStringLiteral("modeRule"))));
}

// Read straight from the date section; the dialog keeps no copy that could fall behind.
const std::optional<Calendar>& ManageActivityScheduleDialog::schedule() const
{
    return date_->schedule();
}

void ManageActivityScheduleDialog::setModes(const QList<Profile>& modes)
{
    // Only the first list turns the rule's mode ids into chosen modes. Later lists change what is
    // on offer and leave the parent's choice alone. The test needs modes_ still unset, so the
    // assignment has to come after it.
    if (!modes_ && rule_) {
        for (const Profile& mode : modes) {
            if (rule_->modes().contains(mode.id()))
                chosenModes_.append(mode);
        }
    }
    modes_ = modes;
    rebuildTime();
}

// Fits the slot to the new type, so that a start other than 0 is not left behind in DUE. Example:
// 16:00 to 17:00 switched to DUE becomes 0 to 61200; switched back to RANGE it starts at
// rangeStart, not at 16:00. Choosing the current type again changes no times and just clears the
// time error.
void ManageActivityScheduleDialog::chooseTimeType(ScheduleTimeType type)
{
    timeError_ = std::nullopt;
    if (type != timeType_) {
        timeType_ = type;
        if (type == ScheduleTimeType::DUE) {
            slot_ = slot_.copyWith(CalendarTimeSlot::Changes { .startTime = 0 });
        } else if (type == ScheduleTimeType::RANGE) {
            if (slot_.startTime() == 0)
                slot_ = slot_.copyWith(CalendarTimeSlot::Changes { .startTime = rangeStart });
        } else {
            // A consequence needs a due time, so it is dropped together with its modes. slot_
            // stays as it is, and the end time is back when the parent returns to DUE or RANGE.
            consequence_ = ConsequencesType::NONE;
            chosenModes_.clear();
        }
    }
    rebuildTime();
}

void ManageActivityScheduleDialog::setStartTime(qint64 seconds)
{
    slot_ = slot_.copyWith(CalendarTimeSlot::Changes { .startTime = seconds });
    // The description under the fields and the reset button depend on the slot, so the whole time
    // part is drawn again after a pick.
    rebuildTime();
}

void ManageActivityScheduleDialog::setEndTime(qint64 seconds)
{
    slot_ = slot_.copyWith(CalendarTimeSlot::Changes { .endTime = seconds });
    rebuildTime();
}

// chosenModes_ is kept on purpose of no consequence kind: going from BLOCK_SOME_MODES to another
// kind and back shows the same modes again.
void ManageActivityScheduleDialog::chooseConsequence(ConsequencesType type)
{
    consequenceError_ = std::nullopt;
    consequence_ = type;
    rebuildTime();
}

// Stored without a rebuild, unlike the other setters: rebuildTime() would replace the dropdown the
// parent is still picking in.
void ManageActivityScheduleDialog::setChosenModes(const QList<Profile>& modes)
{
    chosenModes_ = modes;
}

void ManageActivityScheduleDialog::addReminder(const Reminder& reminder)
{
    reminders_.append(reminder);
    // Keeps the chips in order of their value. The sort is stable, so a reminder with a value
    // already in the list lands after the earlier one; duplicates are not filtered out.
    std::stable_sort(reminders_.begin(), reminders_.end(),
        [](const Reminder& a, const Reminder& b) { return a.value() < b.value(); });
    rebuildReminders();
}

void ManageActivityScheduleDialog::removeReminder(const Reminder& reminder)
{
    // Erases the first equal reminder, so a duplicate of it stays. One that is not in the list
    // changes nothing.
    const auto found = std::find(reminders_.begin(), reminders_.end(), reminder);
    if (found != reminders_.end())
        reminders_.erase(found);
    rebuildReminders();
}

// Clears the reminders along with the time and the consequence, which is why both boxes are drawn
// again. resetReminders() leaves the time alone.
void ManageActivityScheduleDialog::resetTime()
{
    slot_ = defaultSlot();
    timeType_ = ScheduleTimeType::DUE;
    timeError_ = std::nullopt;
    consequence_ = ConsequencesType::NONE;
    chosenModes_.clear();
    reminders_.clear();
    rebuild();
}

void ManageActivityScheduleDialog::resetReminders()
{
    reminders_.clear();
    rebuildReminders();
}

// A reset of the dates takes the time and the reminders back with it, so neither keeps values set
// for the old schedule.
void ManageActivityScheduleDialog::onDateReset()
{
    timeError_ = std::nullopt;
    slot_ = defaultSlot();
    timeType_ = ScheduleTimeType::DUE;
    reminders_.clear();
    rebuild();
}

// An end of 0 means no end and is not compared. Otherwise the start must lie strictly before it:
// 57600 to 61200 passes, 61200 to 61200 fails. A DUE slot starts at 0 and so passes with an end
// above 0.
std::optional<QString> ManageActivityScheduleDialog::validateTime(const CalendarTimeSlot& slot)
{
    if (slot.endTime() != 0 && slot.startTime() >= slot.endTime())
        return _loc("error_message_compare_time", "app_constants");
    return std::nullopt;
}

// Gives one message at a time, the missing due time first. This goes for NO_REWARDS as well as for
// the blocking kinds; chosen modes are asked for just with BLOCK_SOME_MODES.
std::optional<QString> ManageActivityScheduleDialog::validateConcequnces(
    ConsequencesType consequence, const CalendarTimeSlot& slot, const QList<Profile>& chosenModes)
{
    if (consequence != ConsequencesType::NONE && slot.endTime() == 0)
        return _loc("error_message_consequences_time", "app_constants");
    if (consequence == ConsequencesType::BLOCK_SOME_MODES && chosenModes.isEmpty())
        return _loc("error_message_select_modes", "app_constants");
    return std::nullopt;
}

// Builds the rule that blocks modes once the activity is overdue. For a slot of 57600 to 61200 the
// blocked slot starts at 61200, the activity's end, and has 0 as its own end.
ModeRule ManageActivityScheduleDialog::consequenceRule(const Calendar& schedule) const
{
    // An existing rule is the base, so what is not changed below carries over from it; a new rule
    // gets a fresh id.
    const ModeRule base = rule_ ? *rule_ : ModeRule::restrictedInstance(s_.uuids.v4());
    QStringList modes;
    if (consequence_ == ConsequencesType::BLOCK_ALL_MODES) {
        modes.append(ModeRule::all);
    } else {
        for (const Profile& mode : chosenModes_)
            modes.append(mode.id());
    }
    // The rule blocks from the due time to the end of each scheduled day.
    const Calendar blocked = schedule.copyWith(Calendar::Changes {
        .timeSlots = QList<CalendarTimeSlot> { CalendarTimeSlot(std::nullopt, slot_.endTime(), 0) } });
    // The rule covers all devices and takes its ttl from the schedule. The outer optional is
    // filled in place, so the ttl counts as given and replaces the one from the base rule.
    return base.copyWith(ModeRule::Changes {
        .modes = modes,
        .devices = QStringList { ModeRule::all },
        .calendars = QList<Calendar> { blocked },
        .ttl = std::optional<std::optional<Timestamp>>(std::in_place, schedule.getTtl()),
    });
}

// Has two ways out with a result: without a schedule the activity is cleared at once and no check
// runs; with one, the input must pass the checks first. In both, the signal goes out before the
// popup closes.
void ManageActivityScheduleDialog::save()
{
    const std::optional<Calendar>& schedule = date_->schedule();
    if (!schedule) {
        // The slot and the no-rewards mark are given as functions that return an empty optional,
        // so clearing them is told apart from leaving them unchanged.
        const Activity cleared = activity_.copyWith(Activity::Changes {
            .id = activity_.id(),
            .calendars = QList<Calendar> {},
            .timeSlot = [] { return std::optional<CalendarTimeSlot>(); },
            .reminders = QList<Reminder> {},
            .consequencesNoRewards = [] { return std::optional<bool>(); },
        });
        Q_EMIT saved(cleared, std::nullopt);
        close(QVariantMap { { QStringLiteral("activity"), QVariant::fromValue(cleared) } });
        return;
    }
    const bool noDueTime = timeType_ == ScheduleTimeType::NO_DUE_TIME;
    // Run on its own line and not inside the condition below, so that the errors of the date, the
    // time and the consequence all show after one press.
    const bool dateOk = date_->validate();
    timeError_ = noDueTime ? std::nullopt : validateTime(slot_);
    // Without a due time the consequence is neither shown nor kept, so it is not checked.
    consequenceError_ = noDueTime ? std::nullopt : validateConcequnces(consequence_, slot_, chosenModes_);
    if (!dateOk || timeError_ || consequenceError_) {
        // Draws the error lines first; the reveal after it can then find them.
        rebuildTime();
        ErrorLineReveal::revealFirstIn(this);
        return;
    }
    // No slot is written for "no due time", which is how the constructor recognizes that type when
    // the activity is opened again.
    const std::optional<CalendarTimeSlot> slot
        = noDueTime ? std::nullopt : std::optional<CalendarTimeSlot>(slot_);
    // This consequence lives on the activity, as true or absent and not as false. The blocking
    // kinds live in the mode rule instead.
    const bool noRewards = consequence_ == ConsequencesType::NO_REWARDS;
    const Activity result = activity_.copyWith(Activity::Changes {
        .id = activity_.id(),
        .calendars = QList<Calendar> { *schedule },
        .timeSlot = [slot] { return slot; },
        .reminders = reminders_,
        .consequencesNoRewards = [noRewards] { return noRewards ? std::optional<bool>(true) : std::nullopt; },
    });
    const bool blocks = consequence_ == ConsequencesType::BLOCK_ALL_MODES
        || consequence_ == ConsequencesType::BLOCK_SOME_MODES;
    // Empty unless modes are to be blocked, even if the dialog was opened with a rule; the
    // receiver of saved() then gets no rule.
    const std::optional<ModeRule> rule
        = !noDueTime && blocks ? std::optional<ModeRule>(consequenceRule(*schedule)) : std::nullopt;
    Q_EMIT saved(result, rule);
    QVariantMap answer { { QStringLiteral("activity"), QVariant::fromValue(result) } };
    // The key is present just when there is a rule, so its absence carries the same meaning as the
    // empty rule in the signal.
    if (rule)
        answer.insert(QStringLiteral("modeRule"), QVariant::fromValue(*rule));
    close(answer);
}

// An empty result means the dialog was left without saving and emits dismissed(); save() passes a
// map in both of its cases.
void ManageActivityScheduleDialog::close(std::optional<QVariant> result)
{
    if (!result)
        Q_EMIT dismissed();
    BlurredPopup::close(this, std::move(result));
}

void ManageActivityScheduleDialog::rebuild()
{
    rebuildTime();
    rebuildReminders();
}

// Clears the time box and fills it again from the members, so a change to them shows only after a
// call of this. Without a schedule the box is emptied and hidden.
void ManageActivityScheduleDialog::rebuildTime()
{
    ScheduleParts::clear(timeLayout_);
    const std::optional<Calendar>& schedule = date_->schedule();
    timeBox_->setVisible(schedule.has_value());
    if (!schedule)
        return;
    timeLayout_->addWidget(new Divider());
    auto* head = new QHBoxLayout;
    head->addWidget(ScheduleParts::heading(_loc("set_time_title")), 1);
    // The reset button is offered once the slot or the time type differs from what resetTime()
    // would set.
    if (!(slot_ == defaultSlot()) || timeType_ != ScheduleTimeType::DUE)
        head->addWidget(new TextButtonT(
            QStringLiteral("tid_btn_clear_time"), _loc("reset", "global"), [this] { resetTime(); }));
    timeLayout_->addLayout(head);

    const QList<ScheduleTimeType> types { ScheduleTimeType::DUE, ScheduleTimeType::RANGE,
        ScheduleTimeType::NO_DUE_TIME };
    timeLayout_->addWidget(
        new InputDropdownField<ScheduleTimeType>(InputDropdownField<ScheduleTimeType>::Params {
            .id = QStringLiteral("manage_schedule_time_type"),
            .findValue = [](const ScheduleTimeType& type) { return valueName(type); },
            .items = types,
            .value = timeType_,
            .onChanged =
                [this](const std::optional<ScheduleTimeType>& type) {
                    if (type)
                        chooseTimeType(*type);
                },
            .itemLabel = [](const ScheduleTimeType& type) { return title(type); },
        }));

    // Makes a time field that speaks seconds of the day on both sides: the value is formatted for
    // the field, and a picked time is turned back before onPicked gets it.
    const auto timeField = [this](const char* key, qint64 seconds, std::function<void(qint64)> onPicked) {
        auto* field = new TimeField(
            TimeField::Params {
                .label = _loc(key),
                .value = fieldTime(seconds),
                .onChanged
                = [onPicked = std::move(onPicked)](const QTime& time) { onPicked(secondsOf(time)); },
                .showIcon = true,
            },
            s_.time);
        field->setObjectName(ScheduleParts::keyId(key));
        return field;
    };
    const auto description = [this](const QString& text) {
        auto* note = new WarningLabel(text, KitPalette::color(KitPalette::brandBlue), std::nullopt,
            Qt::AlignLeft, QStringLiteral("tid_time_description"));
        note->setWordWrap(true);
        timeLayout_->addWidget(note);
    };
    const RecurrenceType recurrence = schedule->recurrenceType();
    if (timeType_ == ScheduleTimeType::DUE) {
        timeLayout_->addWidget(timeField(
            "due_time_field_name", slot_.endTime(), [this](qint64 seconds) { setEndTime(seconds); }));
        // NONE and ONE_OFF count as not repeating; the description is told which of the two cases
        // it has to word.
        const bool repeating = recurrence != RecurrenceType::NONE && recurrence != RecurrenceType::ONE_OFF;
        description(slot_.activityTimeDescription(s_.time.now(), false, repeating));
    } else if (timeType_ == ScheduleTimeType::RANGE) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(
            timeField("start_time", slot_.startTime(), [this](qint64 seconds) { setStartTime(seconds); }), 1);
        row->addWidget(
            timeField("end_time", slot_.endTime(), [this](qint64 seconds) { setEndTime(seconds); }), 1);
        timeLayout_->addLayout(row);
        description(slot_.activityTimeDescription(s_.time.now(), consequence_ != ConsequencesType::NONE));
    }

    // Templates offer no consequence, and without a due time there is nothing a consequence could
    // follow from.
    if (!activity_.fields().isActivityTemplate && timeType_ != ScheduleTimeType::NO_DUE_TIME) {
        const QList<ConsequencesType> kinds { ConsequencesType::BLOCK_ALL_MODES,
            ConsequencesType::BLOCK_SOME_MODES, ConsequencesType::NO_REWARDS, ConsequencesType::NONE };
        timeLayout_->addWidget(
            new InputDropdownField<ConsequencesType>(InputDropdownField<ConsequencesType>::Params {
                .id = ScheduleParts::keyId("consequences"),
                .findValue = [](const ConsequencesType& type) { return valueName(type); },
                .label = _loc("consequences"),
                .items = kinds,
                .value = consequence_,
                .onChanged =
                    [this](const std::optional<ConsequencesType>& type) {
                        if (type)
                            chooseConsequence(*type);
                    },
                .itemLabel = [](const ConsequencesType& type) { return title(type); },
            }));
        const std::optional<ActivityReward>& reward = activity_.reward();
        // With a reward of 0 tokens and 0 gems there is nothing to withhold, and the note says so.
        // An activity without a reward record gets no note.
        if (consequence_ == ConsequencesType::NO_REWARDS && reward && reward->tokens() == 0
            && reward->gems() == 0) {
            auto* note = new WarningLabel(_loc("no_rewards_consequence_no_effect"),
                KitPalette::color(KitPalette::descriptionGrey), std::nullopt, Qt::AlignLeft,
                QStringLiteral("tid_no_rewards_note"));
            note->setWordWrap(true);
            timeLayout_->addWidget(note);
        }
        // Until the hub has delivered the modes there is nothing to pick from. setModes() draws
        // this part again, and the picker appears then.
        if (consequence_ == ConsequencesType::BLOCK_SOME_MODES && modes_) {
            timeLayout_->addWidget(new MultiDropdownField<Profile>(MultiDropdownField<Profile>::Params {
                .id = ScheduleParts::keyId("select_modes"),
                .label = _loc("select_modes"),
                .items = *modes_,
                .selectedItems = chosenModes_,
                .itemLabel = [](const Profile& mode) { return mode.displayName(); },
                .selectedItemBuilder = [](const Profile& mode) { return modeChip(mode, 18); },
                .listItemBuilder =
                    [](const Profile& mode, bool selected) {
                        auto* row = new QWidget;
                        row->setObjectName(QStringLiteral("tid_consequences_mode_") + mode.displayName());
                        auto* line = new QHBoxLayout(row);
                        line->setContentsMargins(8, 4, 8, 4);
                        line->setSpacing(8);
                        auto* box = new CheckboxField(CheckboxField::Params { .value = selected });
                        // The checkbox only shows the state. Letting the mouse through leaves the
                        // click to the list's row, so the box cannot switch on its own.
                        box->setAttribute(Qt::WA_TransparentForMouseEvents);
                        line->addWidget(box);
                        line->addWidget(modeChip(mode, 24), 1);
                        return static_cast<QWidget*>(row);
                    },
                .onChanged = [this](const QList<Profile>& modes) { setChosenModes(modes); },
            }));
        }
    }
    if (timeError_)
        timeLayout_->addWidget(
            ScheduleParts::errorLine(*timeError_, QStringLiteral("tid_time_validation_error")));
    if (consequenceError_)
        timeLayout_->addWidget(
            ScheduleParts::errorLine(*consequenceError_, QStringLiteral("tid_consequnces_validation_error")));
}

// Kept apart from the time part, so adding or removing a reminder does not replace the time
// fields. The box follows the same rule: no schedule, no reminders shown.
void ManageActivityScheduleDialog::rebuildReminders()
{
    ScheduleParts::clear(reminderLayout_);
    reminderBox_->setVisible(date_->schedule().has_value());
    if (!date_->schedule())
        return;
    reminderLayout_->addWidget(new Divider());
    auto* head = new QHBoxLayout;
    head->addWidget(ScheduleParts::heading(_loc("set_reminder_title")), 1);
    if (!reminders_.isEmpty())
        head->addWidget(new TextButtonT(
            QStringLiteral("tid_btn_clear_reminder"), _loc("reset", "global"), [this] { resetReminders(); }));
    reminderLayout_->addLayout(head);
    if (!reminders_.isEmpty()) {
        // The list the chips hand back is ignored: reminders_ is what counts, and removeReminder()
        // changes it and draws the chips again.
        auto* chips = new TagsSuggest<Reminder>(TagsSuggest<Reminder>::Params {
            .tagLabel = [](const Reminder& reminder) { return reminder.title(); },
            .tags = reminders_,
            .id = QStringLiteral("tid_reminders"),
            .readOnly = true,
            .alignment = Qt::AlignLeft,
            .onTagRemoved
            = [this](const Reminder& reminder, const QList<Reminder>&) { removeReminder(reminder); },
        });
        chips->setObjectName(QStringLiteral("tid_reminders"));
        reminderLayout_->addWidget(chips);
    }
    // The question runs on its own after the press; askReminder() adds the answer itself, so
    // nothing waits for its end here.
    auto* add = new TextButtonT(
        QStringLiteral("tid_btn_add_reminder"), _loc("add_reminder"), [this] { askReminder().then([] {}); });
    add->setIcon(MaterialIconFont::icon(MaterialGlyph::add, KitPalette::color(KitPalette::brandBlue), 20));
    auto* row = new QHBoxLayout;
    row->addWidget(add);
    row->addStretch(1);
    reminderLayout_->addLayout(row);
}

// Opens the reminder popup with the current reminders and adds the one it answers with. The dialog
// may be destroyed while the popup is open, so the guarded pointer is checked before a member is
// used.
QCoro::Task<void> ManageActivityScheduleDialog::askReminder()
{
    QPointer<ManageActivityScheduleDialog> self(this);
    QCoro::Task<std::optional<QVariant>> asking = ScreenOpeners::shared().openView(this, reminderDialog,
        { { QStringLiteral("reminders"), QVariant::fromValue(reminders_) } },
        ScreenOpeners::Presentation::popup);
    const std::optional<QVariant> answer = co_await std::move(asking);
    if (!self || !answer)
        co_return;
    // An answer that holds no reminder is dropped without a change.
    if (const std::optional<Reminder> reminder = variantRecord<Reminder>(*answer))
        self->addReminder(*reminder);
}

} // namespace zentavo

#include "moc_manage_activity_schedule_dialog.cpp"
