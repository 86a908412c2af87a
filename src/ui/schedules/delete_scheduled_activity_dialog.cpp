/*
 * Asks how much of a schedule to delete along with one of its occurrences, then carries the
 * deletion out. The constructor and each change of choice or busy state go through rebuild(),
 * which draws the dialog again from chosen_ and busy_, so the widgets hold no state of their own.
 * The save button starts onDelete(), which guards against a second start and awaits
 * writeDeletion(). The writes work on copies taken at the start, so they can run on after the
 * dialog is gone, while onDelete() checks that it still exists before it touches it again.
 */
#include "ui/schedules/delete_scheduled_activity_dialog.h"
#include "ui/schedules/schedule_parts.h"

#include "foundation/confirmation_message.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/toast_sink.h"
#include "foundation/tz_date_time_extensions.h"
#include "foundation/variant_record.h"
#include "model/avatar_meta_type.h"
#include "services/activity_service.h"
#include "services/mode_rule_service.h"
#include "ui/schedules/schedules_services.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/dialogs/basic_dialog_headless.h"
#include "widgets/fields/radio_widget_field.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/text/plain_label.h"

#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

namespace {
// Texts come from this dialog's own page unless another is named: _loc("delete", "global") reads
// the shared word for the button.
QString _loc(const char* key, const char* page = "delete_activity_dialog")
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

} // namespace

// The services are kept by reference, so they must outlive the dialog and a deletion still running
// after it. layout_ has to exist before rebuild(), which clears and refills it.
DeleteScheduledActivityDialog::DeleteScheduledActivityDialog(
    const SchedulesServices& services, Activity occurrence, Activity schedule, Avatar avatar, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , occurrence_(std::move(occurrence))
    , schedule_(std::move(schedule))
    , avatar_(std::move(avatar))
{
    setObjectName(QStringLiteral("DeleteScheduledActivityDialog"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

std::unique_ptr<DeleteScheduledActivityDialog> DeleteScheduledActivityDialog::makeNamed(
    const SchedulesServices& services, const QVariantMap& arguments)
{
    const std::optional<Activity> occurrence
        = variantRecord<Activity>(arguments.value(QStringLiteral("occurrence")));
    const std::optional<Activity> schedule
        = variantRecord<Activity>(arguments.value(QStringLiteral("schedule")));
    const std::optional<Avatar> avatar = variantRecord<Avatar>(arguments.value(QStringLiteral("avatar")));
    if (!occurrence || !schedule || !avatar)
        return nullptr;
    return std::make_unique<DeleteScheduledActivityDialog>(services, *occurrence, *schedule, *avatar);
}

// Builds the list from what the schedule covers. A weekly schedule for one child gives ONLY_THIS
// and ALL_FOR_AVATAR; one for several children gives all three. A one-off schedule for one child
// gives just ONLY_THIS, which rebuild() shows as a plain question without radios.
QList<DeleteScheduledActivityDialog::_DeleteType> DeleteScheduledActivityDialog::getOptions() const
{
    QList<_DeleteType> options { _DeleteType::ONLY_THIS };
    if (!schedule_.isOneOffActivity())
        options.append(_DeleteType::ALL_FOR_AVATAR);
    if (!schedule_.isOneAvatarActivity())
        options.append(_DeleteType::ALL);
    return options;
}

void DeleteScheduledActivityDialog::choose(_DeleteType type)
{
    chosen_ = type;
    rebuild();
}

std::optional<QString> DeleteScheduledActivityDialog::excludedDay(const Activity& occurrence)
{
    // Without a creation time there is no day to name, so the result is empty.
    const std::optional<Timestamp>& created = occurrence.fields().createdAt;
    if (!created)
        return std::nullopt;
    return TZDateTimeExtensions::toDatabaseDate(TimestampExtensions::toDateTime(*created));
}

QString DeleteScheduledActivityDialog::optionText(_DeleteType type) const
{
    switch (type) {
    case _DeleteType::ONLY_THIS:
        return _loc("delete_this_activity");
    case _DeleteType::ALL_FOR_AVATAR:
        return StringExtensions::inject(_loc("delete_for_this_user"), avatar_.name());
    case _DeleteType::ALL:
        return _loc("delete_for_all_users");
    }
    return QString();
}

void DeleteScheduledActivityDialog::rebuild()
{
    ScheduleParts::clear(layout_);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(8);
    const QList<_DeleteType> options = getOptions();
    if (options.size() == 1) {
        auto* text = new PlainLabel(ConfirmationMessage::ACTIVITY());
        text->setObjectName(QStringLiteral("tid_delete_confirmation"));
        text->setWordWrap(true);
        column->addWidget(text);
    } else {
        for (const _DeleteType option : options) {
            // The radios form a group only through chosen_: at most one option equals it, and a
            // press draws them all again. The flag passed to the handler is ignored, so pressing
            // the chosen one again keeps it.
            column->addWidget(new RadioWidgetField(RadioWidgetField::Params {
                .value = option == chosen_,
                .onChanged = [this, option](bool) { choose(option); },
                .text = optionText(option),
            }));
        }
    }
    layout_->addWidget(new BasicDialogHeadless(BasicDialogHeadless::Params {
        .title = _loc("delete_scheduled_activity"),
        .child = content,
        .onSave = [this]() -> QCoro::Task<Outcome<void>> {
            // The deletion is started and not awaited here. The success returned says nothing
            // about the writes; onDelete() reports a failure itself with a toast.
            onDelete().then([] {});
            co_return Outcome<void>::success();
        },
        .isLoading = busy_,
        .saveText = _loc("delete", "global"),
        .saveButtonStyle = ButtonStyles::DANGER(),
        .showCancel = true,
    }));
}

QCoro::Task<void> DeleteScheduledActivityDialog::onDelete()
{
    // A second press while the writes run ends here, so nothing is deleted or excluded twice at
    // the same time.
    if (busy_)
        co_return;
    QPointer<DeleteScheduledActivityDialog> self(this);
    busy_ = true;
    rebuild();
    QCoro::Task<Outcome<void>> writing = writeDeletion();
    const Outcome<void> outcome = co_await std::move(writing);
    // The dialog was destroyed during the writes: no member may be touched, and neither the signal
    // nor the toast follows.
    if (!self)
        co_return;
    // Cleared before the rebuild of the failure path, which would otherwise draw the button as
    // still loading.
    busy_ = false;
    if (!outcome.ok()) {
        ToastSink::show(outcome.error().message(), ToastType::ERROR);
        rebuild();
        co_return;
    }
    Q_EMIT deleted();
    BlurredPopup::close(this, QVariant(true));
}

QCoro::Task<Outcome<void>> DeleteScheduledActivityDialog::writeDeletion()
{
    // Everything is read before the first write: the dialog may close while one is awaited.
    const Activity occurrence = occurrence_;
    const Activity schedule = schedule_;
    const QString avatarId = avatar_.id();
    const std::optional<QString> ruleId = schedule.consequencesModeRuleId();
    const QString scheduleId = schedule.id().value_or(QString());
    // Taken before the first await as well, because s_ is a member and cannot be read once the
    // dialog is gone.
    ActivityService& activities = s_.activities;
    const ModeRuleService& rules = s_.modeRules;
    // With a single option no radios were shown, so a value set through choose() is not used.
    const _DeleteType type = getOptions().size() == 1 ? _DeleteType::ONLY_THIS : chosen_;
    // An occurrence without an id is skipped, and the schedule is still dealt with.
    if (occurrence.id()) {
        const Outcome<void> removed = co_await activities.remove(*occurrence.id());
        if (!removed.ok())
            co_return removed;
    }
    const bool oneDay = type == _DeleteType::ONLY_THIS && !schedule.isOneOffActivity();
    // For a schedule with one child, that child's share is the whole schedule. Example:
    // ALL_FOR_AVATAR on a weekly schedule for one child leaves both flags false and goes on to the
    // full deletion below.
    const bool oneChild = type == _DeleteType::ALL_FOR_AVATAR && !schedule.isOneAvatarActivity();
    if (oneDay || oneChild) {
        // For a whole child the day and the date stay empty, so the exclusion names the child
        // alone.
        const std::optional<QString> day = oneDay ? excludedDay(occurrence) : std::nullopt;
        const std::optional<Timestamp> date = oneDay ? occurrence.fields().createdAt : std::nullopt;
        // The lists are named first: GCC 12 mishandles a braced list inside a co_await.
        const QList<ModeRule::Exclusion> ruleEntries { ModeRule::Exclusion(avatarId, day) };
        const QList<Activity::Exclusion> scheduleEntries { Activity::Exclusion(avatarId, date, day) };
        // A schedule without a consequence rule has no rule to exclude from.
        if (ruleId) {
            const Outcome<void> excluded = co_await rules.addExcludedCalendars(ruleId, ruleEntries);
            if (!excluded.ok())
                co_return excluded;
        }
        // Added to what is stored, so that an exclusion written meanwhile stays.
        co_return co_await activities.addExcludedDates(scheduleId, scheduleEntries);
    }
    if (ruleId) {
        // The rule goes before the schedule that holds its id. If this fails, the schedule is
        // still there and still leads to the rule.
        const Outcome<void> removed = co_await rules.remove(ruleId);
        if (!removed.ok())
            co_return removed;
    }
    co_return co_await activities.remove(scheduleId);
}

} // namespace zentavo

#include "moc_delete_scheduled_activity_dialog.cpp"
