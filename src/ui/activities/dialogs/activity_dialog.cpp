/*
 * Runs the editor for one activity, from showing a working copy to writing or deleting it. The
 * activity handed in stays untouched in given_, while fields and sub-dialogs change activity_;
 * changes that must show go through updState(), and build() then makes the whole form anew.
 * postInit() starts the hub listeners and the reads of the parent schedule and consequence rule,
 * whose results arrive later. A save runs isValidForm(), prepared(), saveTemplate() and
 * stageSave() in that order and then commits one batch. The dialog may be gone when an await
 * returns, so coroutines check a QPointer before they touch members again. finish() closes the
 * editor and reports its result once.
 */
#include "ui/activities/dialogs/activity_dialog.h"

#include "cloud/document_database.h"
#include "cloud/firestore_provider.h"
#include "cloud/write_batch.h"
#include "foundation/confirmation_message.h"
#include "foundation/confirmation_title.h"
#include "foundation/error_messages.h"
#include "foundation/id_maker.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/toast_sink.h"
#include "foundation/tz_date_time_extensions.h"
#include "foundation/variant_record.h"
#include "hub/selected_dependencies_service.h"
#include "model/avatar_meta_type.h"
#include "model/friendly_token_gems.h"
#include "model/mode_rule_meta_type.h"
#include "services/action_service.h"
#include "services/activity_service.h"
#include "services/activity_template_service.h"
#include "services/image_gallery_service.h"
#include "services/learning_cards_service.h"
#include "services/mode_rule_service.h"
#include "services/stemmer_service.h"
#include "ui/activities/activity_dialogs_services.h"
#include "ui/activities/activity_editor_services.h"
#include "ui/activities/dialogs/activity_editor_sections.h"
#include "ui/activities/dialogs/manage_activity_checklist_dialog.h"
#include "ui/activities/dialogs/manage_activity_reward_dialog.h"
#include "ui/activities/dialogs/manage_activity_tags_dialog.h"
#include "widgets/activity/activity_picture.h"
#include "widgets/activity/activity_rewards.h"
#include "widgets/dialogs/basic_dialog_head.h"
#include "widgets/dialogs/image_picker_dialog.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/fields/error_line_reveal.h"
#include "widgets/fields/text_editing_controller.h"
#include "widgets/layout/divider.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/text/pill_label.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/warning_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zentavo {

namespace {

const QString editorPage = QStringLiteral("page_activity");
const QString activitiesPage = QStringLiteral("page_activities");

QString editorText(const QString& page, const char* key)
{
    return LocKey(page, QString::fromLatin1(key)).text();
}

// A rounded amount pill: white text on the colour, or red on light red for a negative amount.
QWidget* editorPill(const QString& id, const QString& text, QRgb colour, bool negative)
{
    auto* pill = new PillLabel(text,
        {
            .fill = negative ? KitPalette::withAlpha(KitPalette::red, 0.12) : KitPalette::color(colour),
            .ink = KitPalette::color(negative ? KitPalette::red : KitPalette::white),
            .radius = 10,
            .padding = { 8, 2, 8, 2 },
        });
    if (!id.isEmpty())
        pill->setObjectName(id);
    return pill;
}

// Widgets are named by their text key rather than by the shown text, so an object name doesn't
// change with the language.
QString editorKeyId(const QString& page, const char* key)
{
    return LocKey(page, QString::fromLatin1(key)).joinedKey();
}

} // namespace

// The writes of one save, committed together.
struct ActivityDialog::Batch {
    // Rules, action records and activities are all added to this one object. Nothing is stored
    // until commit() is awaited, and then either all the writes take effect or none.
    WriteBatch writes;
};

// given_ must be copied before the parameter is moved into activity_, and the controllers read
// given_ because the parameter is no longer usable by then. Members are initialised in the order
// the class declares them, so that order matters here.
ActivityDialog::ActivityDialog(const ActivityEditorServices& services, Activity activity, QWidget* parent)
    : BaseState(&services.dialogs.holder, parent)
    , s_(services)
    , given_(activity)
    , activity_(std::move(activity))
    , nameController_(new TextEditingController(given_.instance().displayName(), this))
    , descriptionController_(new TextEditingController(given_.instance().displayDescription(), this))
{
    setObjectName(QStringLiteral("ActivityDialog"));
    setMinimumWidth(560);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
}

ActivityDialog::~ActivityDialog()
{
    // Called here while the members of this class still exist, because the listener handles are
    // needed to unsubscribe.
    dispose();
    // An editor destroyed without finish() still answers whoever waits on the signal, with nullopt
    // for "no result". The flag is set before the signal so that a slot calling finish() can't
    // make it fire twice.
    if (!closed_) {
        closed_ = true;
        Q_EMIT closedWith(std::nullopt);
    }
}

// A missing argument, or one of another type, opens the editor on a default Activity. The exact
// type check keeps QVariant from attempting a conversion.
std::unique_ptr<ActivityDialog> ActivityDialog::makeNamed(
    const ActivityEditorServices& services, const QVariantMap& arguments)
{
    const QVariant given = arguments.value(QStringLiteral("activity"));
    return std::make_unique<ActivityDialog>(
        services, given.metaType() == QMetaType::fromType<Activity>() ? given.value<Activity>() : Activity());
}

void ActivityDialog::dispose()
{
    // The handles are only valid once postInit() has run, and the flag also lets dispose() be
    // called more than once without removing a listener twice.
    if (listening_) {
        HubStreams& streams = s_.dialogs.hub.streams();
        streams.listOfBonuses.removeListener(bonusesListener_);
        streams.selectedAvatar.removeListener(avatarListener_);
        streams.listOfAvatars.removeListener(avatarsListener_);
        streams.listOfProfiles.removeListener(modesListener_);
        streams.listOfActivityTemplates.removeListener(templatesListener_);
        listening_ = false;
    }
    BaseState::dispose();
}

QCoro::Task<void> ActivityDialog::postInit()
{
    // Both reads are started but not awaited, so the form can appear before either has finished.
    // Code that needs their results has to cope with them missing, as canDelete() does through
    // parentScheduleRead_.
    readParentSchedule();
    readConsequenceRule();
    HubStreams& streams = s_.dialogs.hub.streams();
    listening_ = true;
    // The hub may deliver no value yet; that is stored as an empty list, so the rest of the editor
    // can loop over the members without checking. The avatars, modes and templates below are
    // treated the same way.
    bonusesListener_ = streams.listOfBonuses.listen(this, [this](const std::optional<QList<Bonus>>& bonuses) {
        updState([this, bonuses] { bonuses_ = bonuses.value_or(QList<Bonus> {}); });
    });
    avatarListener_ = streams.selectedAvatar.listen(this, [this](const std::optional<Avatar>& avatar) {
        updState([this, avatar] { currentAvatar_ = avatar; });
    });
    avatarsListener_
        = streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& avatars) {
              updState([this, avatars] { avatars_ = avatars.value_or(QList<Avatar> {}); });
          });
    modesListener_ = streams.listOfProfiles.listen(this, [this](const std::optional<QList<Profile>>& modes) {
        updState([this, modes] { modes_ = modes.value_or(QList<Profile> {}); });
    });
    templatesListener_ = streams.listOfActivityTemplates.listen(
        this, [this](const std::optional<QList<ActivityTemplate>>& list) {
            updState([this, list] { templates_ = list.value_or(QList<ActivityTemplate> {}); });
        });
    // A picture is only suggested for an activity that is really new: not stored, not an
    // occurrence of a schedule and not copied from a template.
    if (!given_.id() && !given_.fields().parentScheduleId && !given_.fields().copyFromActivityTemplate)
        findMatchedPicture(given_.instance().displayName());
    co_return;
}

QCoro::Task<void> ActivityDialog::readParentSchedule()
{
    QPointer<ActivityDialog> self(this);
    ActivityService& activities = s_.dialogs.activities;
    const std::optional<Activity> schedule
        = co_await activities.activityFuture(given_.fields().parentScheduleId);
    // The pointer is tested first, since isMounted() is a member call and needs a living object.
    // The same order is used after the other awaits.
    if (!self || !isMounted())
        co_return;
    // The flag is set even if no schedule came back. That is how canDelete() tells "there is no
    // parent" from "not known yet".
    updState([this, schedule] {
        parentSchedule_ = schedule;
        parentScheduleRead_ = true;
    });
}

QCoro::Task<void> ActivityDialog::readConsequenceRule()
{
    // Without a rule id nothing is read and consequenceRule_ stays empty, which the rest of the
    // editor takes as "no rule".
    if (!given_.consequencesModeRuleId())
        co_return;
    QPointer<ActivityDialog> self(this);
    const ModeRuleService& rules = s_.modeRules;
    const std::optional<ModeRule> rule = co_await rules.modeRuleFuture(given_.consequencesModeRuleId());
    if (!self || !isMounted())
        co_return;
    updState([this, rule] { consequenceRule_ = rule; });
}

// Looks for a gallery picture by the word stems of the name, and does nothing if the activity
// already has one. The answer arrives later, in the callback, so typing isn't held up by the
// search.
void ActivityDialog::findMatchedPicture(const QString& name)
{
    if (activity_.instance().fields().img && !activity_.instance().fields().img->isEmpty())
        return;
    const QStringList stems = s_.stemmer.stem(name);
    QPointer<ActivityDialog> self(this);
    s_.gallery.findBestMatch(stems).then([self](const std::optional<ImageGalleryPicture>& best) {
        if (!self || !self->isMounted() || !best)
            return;
        // A picture chosen meanwhile stays.
        if (self->activity_.instance().fields().img && !self->activity_.instance().fields().img->isEmpty())
            return;
        const QString url = best->url();
        self->changeInstance(
            self->activity_.instance().copyWith({ .img = [url] { return std::optional(url); } }));
    });
}

bool ActivityDialog::isReadOnly() const
{
    // Until the stream has delivered an avatar a null pointer is passed, so the model decides
    // without knowing who is looking.
    return activity_.readOnlyProperty(isManager(), currentAvatar_ ? &*currentAvatar_ : nullptr);
}

bool ActivityDialog::isAssigneesReadOnly() const
{
    return activity_.readOnlyAssignUsers(isManager());
}

bool ActivityDialog::canDelete() const
{
    // Offered only once the parent schedule is known: an occurrence deleted before would take
    // the plain path and delete its series' consequence rule.
    return parentScheduleRead_
        && activity_.canBeDeleted(isManager(), currentAvatar_ ? &*currentAvatar_ : nullptr);
}

bool ActivityDialog::allowsInstantComplete() const
{
    return activity_.allowInstantComplete(newForEachUser_);
}

// Replaces the whole working copy and has the form rebuilt. The sub-dialogs that hand back a
// complete Activity end up here.
void ActivityDialog::change(const Activity& changed)
{
    updState([this, changed] { activity_ = changed; });
}

void ActivityDialog::changeInstance(const ActivityInstance& instance)
{
    // The id is passed along explicitly, as in the other copies of an Activity in this editor;
    // keep doing so when adding a change.
    change(activity_.copyWith({ .id = activity_.id(), .instance = instance }));
}

void ActivityDialog::setName(const QString& name)
{
    // No rebuild: the field keeps its focus while typing.
    activity_ = activity_.copyWith(
        { .id = activity_.id(), .instance = activity_.instance().copyWith({ .name = name }) });
    // A rebuild is only worth the lost focus when there is an error line to take away.
    if (nameError_) {
        updState([this] { nameError_.reset(); });
    }
    // A blank name puts displayName() back into the field, so the user sees the name the activity
    // falls back to.
    if (name.trimmed().isEmpty())
        nameController_->setText(activity_.instance().displayName());
}

void ActivityDialog::setAssignees(const QList<Avatar>& chosen)
{
    updState([this, chosen] {
        // Separate copies make no sense for fewer than two people, and the switch for them is
        // hidden then. If three were chosen with copies on and the choice is cut to one, the flag
        // must drop, or the save would still take the per-person path.
        if (chosen.size() < 2)
            newForEachUser_ = false;
        assignError_.reset();
        // The names are keyed by avatar id, and the smart ids below come from the same list, so
        // the three assignment fields always describe the same people after this call.
        DocumentMap names;
        for (const Avatar& avatar : chosen)
            names.insert(avatar.id(), avatar.name());
        activity_ = activity_.copyWith({
            .id = activity_.id(),
            .avatarMap = names,
            .initialAvatarMap = names,
            .belongSmartIds = ActivityEditorSections::smartIdsOf(chosen),
        });
    });
}

void ActivityDialog::setNewForEachUser(bool value)
{
    updState([this, value] { newForEachUser_ = value; });
}

// Throws the old frame away and builds a new one on every rebuild. What has to survive lives
// outside the frame: the text in the two controllers, the data in members and the scroll position
// in a local.
void ActivityDialog::build()
{
    int scrolled = 0;
    // The position has to be read before the delete, as the scroll area goes with the frame. On
    // the first build there is no frame and the form starts at the top.
    if (frame_) {
        if (auto* scroll = frame_->findChild<QScrollArea*>(QStringLiteral("activity_dialog_scroll")))
            scrolled = scroll->verticalScrollBar()->value();
        delete frame_;
    }
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(12);
    // A section that doesn't apply to this activity or user is a null entry and is skipped.
    for (QWidget* section : sections()) {
        if (section)
            column->addWidget(section);
    }
    column->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("activity_dialog_scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    // The dialog's white shows through: a scroll area fills its content with the window's grey.
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setMinimumHeight(420);

    const bool approved = activity_.status() == ActivityStatusEnum::approved;
    QList<DialogRightAction> actions;
    if (canDelete()) {
        actions.append(DialogRightAction {
            .icon = MaterialIconFont::icon(MaterialGlyph::deleteBin, KitPalette::color(KitPalette::red)),
            .role = DialogRightAction::IconRole::Delete,
            .label = editorText(QStringLiteral("global"), "delete"),
            .onTap = [this] { onDeleteActivity(); },
        });
    }
    // The "add" title needs both: no stored id and no parent schedule. An occurrence that was
    // never stored on its own is therefore shown as an edit.
    BasicDialogHead::Params params {
        .title = editorText(QStringLiteral("app_constants"),
            !given_.id() && !activity_.fields().parentScheduleId ? "add_new_activity" : "edit_activity"),
        .child = scroll,
        .id = QStringLiteral("tid_activity_dialog"),
        .appStyle = AppStyleEnum::CHILD_STYLE,
        .rightActions = actions,
    };
    if (!approved) {
        // The head is told of success whatever happened, because pressedSave() shows its own
        // errors and closes the dialog itself when the save worked.
        params.onSave = [this]() -> QCoro::Task<Outcome<void>> {
            co_await pressedSave();
            co_return Outcome<void>::success();
        };
    }
    // The cancel button has up to two uses. Where instant completion is allowed it becomes "save
    // and complete"; for an approved activity, which has no save button, it closes with false. In
    // other cases the head keeps its own behaviour.
    if (allowsInstantComplete()) {
        params.cancelText = editorText(editorPage, "save_complete");
        params.onCancel = [this] { onPressedSaveAndComplete(); };
    } else if (approved) {
        params.onCancel = [this] { finish(false); };
    }
    auto* frame = new BasicDialogHead(params);
    frame->setObjectName(QStringLiteral("tid_activity_dialog"));
    frame_ = frame;
    column_->addWidget(frame_);
    scroll->verticalScrollBar()->setValue(scrolled);
}

// The list gives the order on screen from top to bottom. The functions make fresh widgets without
// a parent, and build() hands them to its layout.
QList<QWidget*> ActivityDialog::sections()
{
    return { scheduledActivityWarning(), pictureNameAndDescription(), assignToWidget(), rewardsWidget(),
        noBonusWidget(), checklistWidget(), scheduleWidget(), tagsWidget(), evidenceWidget(),
        autoApproveWidget() };
}

QWidget* ActivityDialog::scheduledActivityWarning()
{
    // The warning is for editing a stored activity that repeats: it needs an id and a calendar,
    // and must not be a one-off.
    if (!activity_.id() || activity_.fields().calendars.isEmpty() || activity_.isOneOffActivity())
        return nullptr;
    return new WarningLabel(editorText(editorPage, "scheduled_activity_warning"),
        KitPalette::color(KitPalette::red), std::nullopt, Qt::AlignCenter,
        editorKeyId(editorPage, "scheduled_activity_warning"));
}

// The fields are tied to controllers owned by the dialog, so their text outlives the widgets made
// here. The picture has no tap handler when the form is read-only.
QWidget* ActivityDialog::pictureNameAndDescription()
{
    const bool readOnly = isReadOnly();
    const ActivityInstance& instance = activity_.instance();
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(
        ActivityEditorSections::picture(
            instance.fields().img, readOnly ? std::function<void()> {} : [this] { onPressedEditPicture(); }),
        0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    // Typing and finishing are handled apart: each change goes to setName(), while the picture
    // search waits until editing is done and so doesn't run for half a word.
    texts->addWidget(ActivityEditorSections::textBlock(ActivityEditorSections::TextParams {
        .id = QStringLiteral("tid_activity_dialog_activity_name"),
        .label = editorText(editorPage, "activity_name_title"),
        .controller = nameController_,
        .readOnly = readOnly,
        .error = nameError_,
        .onChanged = [this](const QString& text) { setName(text); },
        .onEditingDone = [this](const QString& text) { findMatchedPicture(text); },
        .superAdmin = isSuperAdmin(),
        .keyLabel = QStringLiteral("localisation_name"),
        .key = instance.localizedName(),
        .onKeyChanged =
            [this](const QString& key) {
                // The working copy is changed without a rebuild, so the key field keeps its focus.
                // The name field has to be refreshed by hand, since a new key can change what
                // displayName() returns.
                activity_ = activity_.copyWith({ .id = activity_.id(),
                    .instance = activity_.instance().copyWith({ .localizedName = key }) });
                nameController_->setText(activity_.instance().displayName());
            },
        .marked = !instance.isNameOverridden() && !instance.localizedName().trimmed().isEmpty(),
    }));
    // The description is left out only when it is both read-only and blank. An editable form shows
    // it even when blank, as that is the only place to enter one.
    if (!(readOnly && instance.displayDescription().trimmed().isEmpty())) {
        texts->addWidget(ActivityEditorSections::textBlock(ActivityEditorSections::TextParams {
            .id = QStringLiteral("tid_activity_dialog_activity_description"),
            .label = editorText(editorPage, "activity_description"),
            .controller = descriptionController_,
            .readOnly = readOnly,
            .onChanged =
                [this](const QString& text) {
                    // Stored straight away without a rebuild, for the same reason as the name. A
                    // blank text is replaced in the field by what displayDescription() falls back
                    // to.
                    activity_ = activity_.copyWith({ .id = activity_.id(),
                        .instance = activity_.instance().copyWith({ .description = text }) });
                    if (text.trimmed().isEmpty())
                        descriptionController_->setText(activity_.instance().displayDescription());
                },
            .superAdmin = isSuperAdmin(),
            .keyLabel = QStringLiteral("localisation_description"),
            .key = instance.fields().localizedDescription,
            .onKeyChanged =
                [this](const QString& key) {
                    activity_ = activity_.copyWith({ .id = activity_.id(),
                        .instance = activity_.instance().copyWith({ .localizedDescription = key }) });
                    descriptionController_->setText(activity_.instance().displayDescription());
                },
            .marked = !instance.isDescriptionOverridden()
                && !instance.fields().localizedDescription.trimmed().isEmpty(),
        }));
    }
    row->addLayout(texts, 1);
    return holder;
}

QWidget* ActivityDialog::assignToWidget()
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(ActivityEditorSections::assignees(ActivityEditorSections::AssigneeParams {
        .id = QStringLiteral("tid_assign_to"),
        .label = editorText(QStringLiteral("mobile_change_balance"), "assigned_to"),
        .idPage = editorPage,
        .avatars = avatars_,
        .smartIds = activity_.belongSmartIds(),
        .readOnly = isAssigneesReadOnly(),
        .error = assignError_,
        .onChanged = [this](const QList<Avatar>& chosen) { setAssignees(chosen); },
    }));
    const bool several = activity_.belongSmartIds().size() > 1;
    // The choice between one shared activity and a copy for each person exists only while
    // creating. A stored activity with several people just shows a badge, as the split can no
    // longer be made.
    if (!given_.id() && !activity_.fields().parentScheduleId && several) {
        // Two switches show one flag, so exactly one of them is on. Turning "first_gets_rewards"
        // off calls setNewForEachUser(!false), which turns "new_for_each_user" on, and turning it
        // back on passes false.
        for (const auto& [key, value] :
            { std::pair { "first_gets_rewards", false }, { "new_for_each_user", true } }) {
            auto* line = ActivityEditorSections::switchRow(ActivityEditorSections::SwitchParams {
                .id = editorKeyId(editorPage, key),
                .label = editorText(editorPage, key),
                .value = newForEachUser_ == value,
                .onChanged = [this, value](bool on) { setNewForEachUser(on ? value : !value); },
            });
            column->addWidget(line);
        }
    } else if (given_.id() && several) {
        column->addWidget(new WarningLabel(editorText(editorPage, "first_gets_rewards"),
            KitPalette::color(KitPalette::orange), std::nullopt, Qt::AlignLeft,
            QStringLiteral("badge_first_gets_rewards")));
    }
    return holder;
}

// The reward line is always there. The multiplier, the bonuses and the summary follow only for a
// complete activity that allows bonuses.
QWidget* ActivityDialog::rewardsWidget()
{
    const bool readOnly = isReadOnly();
    QList<QWidget*> rows;
    rows.append(ActivityEditorSections::rewardHeader(
        activity_.reward(), readOnly,
        readOnly ? std::function<void()> {} : [this] { onPressedManageReward(); }));
    if (activity_.isComplete() && !activity_.instance().fields().noBonus) {
        const QString name = activity_.instance().displayName();
        const qint64 times = activity_.instance().multiply();
        // A multiplier of 1 adds nothing, so its line is left out. With 3 the line reads "3
        // times", followed by the extra tokens and gems.
        if (times > 1) {
            auto* line = new QWidget;
            auto* row = new QHBoxLayout(line);
            row->setContentsMargins(12, 4, 12, 4);
            row->addWidget(new PlainLabel(QString::number(times) + QStringLiteral(" times")));
            row->addWidget(editorPill(QStringLiteral("tid_tokens_multiply_bonus_") + name,
                QStringLiteral("+") + FriendlyTokenGems::toFriendlyPoints(activity_.onlyExtraTokens())
                    + (activity_.onlyExtraTokens() == 1 ? QStringLiteral(" token")
                                                        : QStringLiteral(" tokens")),
                KitPalette::green, false));
            row->addWidget(editorPill(QStringLiteral("tid_gems_multiply_bonus_") + name,
                QStringLiteral("+") + FriendlyTokenGems::toFriendlyPoints(activity_.onlyExtraGems())
                    + (activity_.onlyExtraGems() == 1 ? QStringLiteral(" gem") : QStringLiteral(" gems")),
                KitPalette::badgeBlue, false));
            row->addStretch();
            rows.append(line);
        }
        rows.append(new Divider({ .margin = 1 }));
        const bool approved = activity_.status() == ActivityStatusEnum::approved;
        // Once approved, the bonuses are shown in grey and can't be opened, because the tap
        // handler is empty.
        rows.append(ActivityEditorSections::section(ActivityEditorSections::SectionParams {
            .id = QStringLiteral("btn-add-bonuses"),
            .glyph = MaterialGlyph::cardGiftcard,
            .title = editorText(QStringLiteral("app_constants"), "bonuses"),
            .grey = approved,
            .inBox = true,
            .onTap = approved ? std::function<void()> {} : [this] { onPressedChooseBonuses(); },
        }));
        bool anyOn = false;
        // Without a reward both amounts are 0, every bonus works out to 0 and no amount pills are
        // drawn below.
        const double rewardTokens = activity_.reward() ? activity_.reward()->tokens() : 0;
        const double rewardGems = activity_.reward() ? activity_.reward()->gems() : 0;
        for (const Bonus& bonus : bonuses_) {
            // A bonus counts as chosen only if its id is in the map with the value true. An entry
            // holding false, or a bonus without an id, is passed over.
            const DocumentValue* chosen
                = bonus.id() ? activity_.fields().applyBonuses.find(*bonus.id()) : nullptr;
            if (!chosen || *chosen != DocumentValue(true))
                continue;
            anyOn = true;
            auto* line = new QWidget;
            auto* row = new QHBoxLayout(line);
            row->setContentsMargins(12, 2, 12, 2);
            auto* tile = new ActivityPicture(ActivityPicture::Params {
                .image = bonus.fields().img, .art = PlaceholderArt::Kind::picture });
            tile->setFixedSize(32, 32);
            row->addWidget(tile);
            row->addWidget(new PlainLabel(bonus.displayName()), 1);
            // Multipliers are percentages of the reward, and the cast keeps the fraction. With a
            // reward of 20 tokens, a multiplier of 50 gives 0.5 * 20 = 10 and one of -25 gives -5,
            // which is drawn in red. A result of 0 gets no pill.
            const double tokens = double(bonus.multiplierTokens()) / 100 * rewardTokens;
            const double gems = double(bonus.multiplierGems()) / 100 * rewardGems;
            if (tokens != 0)
                row->addWidget(
                    editorPill(QString(), bonus.tokensAsString(&activity_), KitPalette::green, tokens < 0));
            if (gems != 0)
                row->addWidget(
                    editorPill(QString(), bonus.gemsAsString(&activity_), KitPalette::badgeBlue, gems < 0));
            rows.append(line);
        }
        // The summary would only repeat the reward if neither a bonus nor a multiplier changed it,
        // so it needs at least one of them.
        if (anyOn || times > 1) {
            rows.append(new Divider({ .margin = 1 }));
            auto* line = new QWidget;
            auto* row = new QHBoxLayout(line);
            row->setContentsMargins(12, 4, 12, 4);
            row->addWidget(new PlainLabel(editorText(editorPage, "summary")));
            row->addStretch();
            row->addWidget(new ActivityRewards(activity_, RewardSizeEnum::NORMAL, false, s_.dialogs.time));
            rows.append(line);
        }
    }
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(ActivityEditorSections::box(rows, rewardError_.has_value()));
    if (rewardError_)
        column->addWidget(
            ActivityEditorSections::errorLine(QStringLiteral("tid_reward_error"), *rewardError_));
    return holder;
}

QWidget* ActivityDialog::noBonusWidget()
{
    if (!isManager())
        return nullptr;
    // The switch can't be changed after approval, nor on an occurrence of a schedule. The
    // auto-approve switch follows the same rule.
    const bool locked
        = activity_.status() == ActivityStatusEnum::approved || activity_.fields().parentScheduleId;
    return ActivityEditorSections::switchRow(ActivityEditorSections::SwitchParams {
        .id = QStringLiteral("tid_no_bonus"),
        .label = editorText(QStringLiteral("activity_dialog"), "no_bonus"),
        .tooltip = editorText(QStringLiteral("activity_dialog"), "no_bonus_tooltip"),
        .value = activity_.instance().fields().noBonus,
        .enabled = !locked,
        .onChanged = [this](bool on) { changeInstance(activity_.instance().copyWith({ .noBonus = on })); },
    });
}

QWidget* ActivityDialog::checklistWidget()
{
    const qsizetype items = activity_.instance().checklist().size();
    // An empty checklist is hidden in a read-only form. One with items stays, in grey, and can
    // still be opened.
    if (isReadOnly() && items == 0)
        return nullptr;
    return ActivityEditorSections::section(ActivityEditorSections::SectionParams {
        .id = QStringLiteral("tid_checklist"),
        .glyph = MaterialGlyph::list,
        .title = editorText(editorPage, "check_list"),
        .count = int(items),
        .grey = isReadOnly(),
        .onTap = [this] { onPressedManageChecklist(); },
    });
}

QWidget* ActivityDialog::scheduleWidget()
{
    const Activity::Fields& f = activity_.fields();
    // Only a manager sees the schedule, and in a read-only form only if there is a calendar or a
    // time slot to show.
    if (!isManager() || (isReadOnly() && f.calendars.isEmpty() && !f.timeSlot))
        return nullptr;
    const Timestamp now = s_.dialogs.time.now();
    QStringList lines;
    // Only the first calendar is described here, and the footer below reads its end date too.
    // Without a calendar the line says "anytime".
    lines.append(f.calendars.isEmpty() ? editorText(QStringLiteral("data_time_extensions"), "anytime")
                                       : f.calendars.first().prettyTitle(now, false));
    if (f.timeSlot)
        lines.append(f.timeSlot->prettyTitle(now));
    // While the rule is still being read a null pointer is passed, so this line can change when
    // readConsequenceRule() finishes and rebuilds the form.
    const ConsequencesType type
        = activity_.getConsequencesType(consequenceRule_ ? &*consequenceRule_ : nullptr);
    lines.append(editorText(QStringLiteral("manage_schedule_view"), "consequences") + QStringLiteral(": ")
        + title(type));
    if (type == ConsequencesType::BLOCK_SOME_MODES && consequenceRule_) {
        // The rule holds only mode ids, so the names are looked up in the modes from the hub and
        // follow their order. Until those have arrived there are no names and the line is left
        // out.
        QStringList names;
        for (const Profile& mode : modes_) {
            if (consequenceRule_->fields().modes.contains(mode.id()))
                names.append(mode.displayName());
        }
        if (!names.isEmpty())
            lines.append(names.join(QStringLiteral(", ")));
    }
    if (!f.reminders.isEmpty()) {
        QStringList titles;
        for (const Reminder& reminder : f.reminders)
            titles.append(reminder.title());
        lines.append(editorText(QStringLiteral("global"), "reminders") + QStringLiteral(": ")
            + titles.join(QStringLiteral(", ")));
    }
    QString footer;
    // An end date is only mentioned for a schedule that repeats; a single event has nothing that
    // could go on.
    if (!f.calendars.isEmpty() && f.calendars.first().endDate()
        && f.calendars.first().recurrenceType() != RecurrenceType::NONE) {
        footer = QStringLiteral("Ends ")
            + TZDateTimeExtensions::toDayOfTheWeekPlusFriendlyDate(
                f.calendars.first().endDate()->toDateTime(), s_.dialogs.time.dateTimeNow());
    }
    return ActivityEditorSections::section(ActivityEditorSections::SectionParams {
        .id = QStringLiteral("btn-manage-schedule"),
        .glyph = MaterialGlyph::event,
        .title = editorText(QStringLiteral("manage_schedule_view"), "title_activity"),
        .grey = isReadOnly(),
        .lines = lines,
        .footer = footer,
        .onTap = isReadOnly() ? std::function<void()> {} : [this] { onPressedManageSchedule(); },
    });
}

QWidget* ActivityDialog::tagsWidget()
{
    const qsizetype tags = activity_.fields().tags.size();
    if (!isManager() || (isReadOnly() && tags == 0))
        return nullptr;
    return ActivityEditorSections::section(ActivityEditorSections::SectionParams {
        .id = QStringLiteral("tid_tags"),
        .glyph = MaterialGlyph::label,
        .title = editorText(editorPage, "label_tags"),
        .count = int(tags),
        .grey = isReadOnly(),
        .onTap = [this] { onPressedManageTags(); },
    });
}

QWidget* ActivityDialog::evidenceWidget()
{
    if (!isManager())
        return nullptr;
    return ActivityEditorSections::switchRow(ActivityEditorSections::SwitchParams {
        .id = editorKeyId(editorPage, "require_evidence"),
        .label = editorText(editorPage, "require_evidence"),
        .tooltip = editorText(editorPage, "require_evidence_tooltip"),
        .value = activity_.instance().fields().requireEvidence,
        .onChanged
        = [this](bool on) { changeInstance(activity_.instance().copyWith({ .requireEvidence = on })); },
    });
}

QWidget* ActivityDialog::autoApproveWidget()
{
    if (!isManager())
        return nullptr;
    const bool locked
        = activity_.status() == ActivityStatusEnum::approved || activity_.fields().parentScheduleId;
    return ActivityEditorSections::switchRow(ActivityEditorSections::SwitchParams {
        .id = QStringLiteral("tid_auto_approved_task"),
        .label = editorText(editorPage, "auto_approve_task"),
        .tooltip = editorText(editorPage, "auto_approve_task_tooltip"),
        .value = activity_.instance().fields().autoApproval,
        .enabled = !locked,
        .onChanged
        = [this](bool on) { changeInstance(activity_.instance().copyWith({ .autoApproval = on })); },
    });
}

QCoro::Task<void> ActivityDialog::onPressedEditPicture()
{
    // The picker is optional. Without one, a tap on the picture does nothing.
    if (!s_.picker)
        co_return;
    QPointer<ActivityDialog> self(this);
    const ImagePickerDialog::Result answer = co_await ImagePickerDialog::showPicker(
        this, s_.picker(activity_.instance().fields().img, activity_.instance().displayName()));
    // There are two levels of answer: an empty outer value means the picker was dismissed and the
    // picture stays.
    if (!self || !isMounted() || !answer)
        co_return;
    // An inner value that is missing or an empty string both become nullopt, so the picture is
    // cleared and never stored as an empty address.
    const std::optional<QString> image
        = answer->has_value() && !(*answer)->isEmpty() ? *answer : std::nullopt;
    changeInstance(activity_.instance().copyWith({ .img = [image] { return image; } }));
}

QCoro::Task<void> ActivityDialog::onPressedManageReward()
{
    QPointer<ActivityDialog> self(this);
    const std::optional<QVariant> answer = co_await WidgetExtension::showInModalBottomSheet(
        this, new ManageActivityRewardDialog(s_.dialogs, activity_));
    // Dismissing the sheet gives no answer and changes nothing. The type is checked before the
    // value is taken out, as variantRecord's result is dereferenced without a test.
    if (!self || !isMounted() || !answer || answer->metaType() != QMetaType::fromType<Reward>())
        co_return;
    const Reward reward = *variantRecord<Reward>(*answer);
    updState([this, reward] {
        // The chosen reward is copied into the activity as amounts, id and name, so the activity
        // carries its own amounts along with the link to the reward.
        activity_ = activity_.copyWith({
            .id = activity_.id(),
            .reward = ActivityReward(0, double(reward.gems()), 0, double(reward.tokens())),
            .rewardId = reward.id(),
            .rewardName = reward.displayName(),
        });
        // There is a reward now, so the message goes away at once instead of waiting for the next
        // save.
        rewardError_.reset();
    });
}

QCoro::Task<void> ActivityDialog::onPressedChooseBonuses()
{
    // Bonuses are percentages of the reward, so there is nothing to choose from until one is set.
    if (!activity_.reward()) {
        ToastSink::show(ErrorMessages::ADD_REWARD(), ToastType::ERROR);
        co_return;
    }
    QPointer<ActivityDialog> self(this);
    // Made before the await: GCC 12 cannot build a braced list of literals inside one.
    const QString view = QStringLiteral("ChooseBonusesView");
    QVariantMap arguments;
    // With false the view only hands back the changed activity, and the editor stays in charge of
    // storing it.
    arguments.insert(QStringLiteral("approveAtOnce"), false);
    arguments.insert(QStringLiteral("activity"), QVariant::fromValue(activity_));
    const std::optional<QVariant> answer = co_await ScreenOpeners::shared().openView(
        this, view, arguments, ScreenOpeners::Presentation::modalSheet);
    if (!self || !isMounted() || !answer || answer->metaType() != QMetaType::fromType<Activity>())
        co_return;
    change(answer->value<Activity>());
}

QCoro::Task<void> ActivityDialog::onPressedManageChecklist()
{
    QPointer<ActivityDialog> self(this);
    const std::optional<QVariant> answer = co_await WidgetExtension::showInModalBottomSheet(
        this, new ManageActivityChecklistDialog(s_.dialogs, activity_));
    if (!self || !isMounted() || !answer || answer->metaType() != QMetaType::fromType<Activity>())
        co_return;
    // The sheet worked on a copy taken when it opened, and that copy now replaces the whole
    // working copy, not just the checklist.
    change(answer->value<Activity>());
}

QCoro::Task<void> ActivityDialog::onPressedManageTags()
{
    QPointer<ActivityDialog> self(this);
    const std::optional<QVariant> answer = co_await WidgetExtension::showInModalBottomSheet(
        this, new ManageActivityTagsDialog(s_.dialogs, activity_));
    if (!self || !isMounted() || !answer || answer->metaType() != QMetaType::fromType<Activity>())
        co_return;
    change(answer->value<Activity>());
}

QCoro::Task<void> ActivityDialog::onPressedManageSchedule()
{
    QPointer<ActivityDialog> self(this);
    // The schedule and the rule are edited together, so both travel in one map, and the answer
    // comes back in the same shape. The rule is left out if there is none.
    QVariantMap arguments { { QStringLiteral("activity"), QVariant::fromValue(activity_) } };
    if (consequenceRule_)
        arguments.insert(QStringLiteral("modeRule"), QVariant::fromValue(*consequenceRule_));
    const std::optional<QVariant> answer = co_await ScreenOpeners::shared().openView(this,
        QStringLiteral("ManageActivityScheduleDialog"), arguments, ScreenOpeners::Presentation::modalSheet);
    if (!self || !isMounted() || !answer)
        co_return;
    // An answer that isn't a map becomes an empty one, and the type check below then rejects it
    // without touching the editor.
    const QVariantMap pair = answer->toMap();
    const QVariant returned = pair.value(QStringLiteral("activity"));
    if (returned.metaType() != QMetaType::fromType<Activity>())
        co_return;
    const std::optional<ModeRule> rule = variantRecord<ModeRule>(pair.value(QStringLiteral("modeRule")));
    // Activity and rule are set in one step, so no rebuild sees a new schedule with the old rule.
    // A rule that comes back empty clears the member, and stageSave() then removes the one the
    // activity came with.
    updState([this, changed = returned.value<Activity>(), rule] {
        activity_ = changed;
        consequenceRule_ = rule;
    });
}

// The checks form one chain, so only the first problem is reported: name, then uniqueness, then
// assignee, then reward. A form without a name and without a reward shows just the name error at
// first.
bool ActivityDialog::isValidForm()
{
    const QString name = activity_.instance().displayName().trimmed();
    std::optional<QString> nameError;
    std::optional<QString> assignError;
    std::optional<QString> rewardError;
    if (name.isEmpty()) {
        // Uniqueness is asked only of a non-manager creating an activity that isn't copied from a
        // template. Both names are trimmed and lowered first, so " Wash Up" clashes with a
        // template called "wash up".
        nameError = editorText(activitiesPage, "error_enter_activity_name");
    } else if (!isManager() && !activity_.fields().copyFromActivityTemplate && !activity_.id()
        && std::any_of(templates_.cbegin(), templates_.cend(), [&name](const ActivityTemplate& t) {
               return t.templateInstance().displayName().trimmed().toLower() == name.toLower();
           })) {
        nameError = editorText(activitiesPage, "error_activity_name_not_unique");
    } else if (activity_.belongSmartIds().isEmpty() && !activity_.fields().isActivityTemplate
        && !(s_.dialogs.hub.streams().selectedAccount.currentValue()
            && s_.dialogs.hub.streams().selectedAccount.currentValue()->isTemplate())) {
        assignError = editorText(activitiesPage, "error_assign_user");
    } else if (!activity_.reward()) {
        rewardError = ErrorMessages::SELECT_REWARD();
    }
    if (!nameError && !assignError && !rewardError)
        return true;
    // All three members are written, also the empty ones, so a message whose cause has been dealt
    // with disappears when a new one is shown.
    updState([this, nameError, assignError, rewardError] {
        nameError_ = nameError;
        assignError_ = assignError;
        rewardError_ = rewardError;
    });
    // The reward's message sits at the form's end, out of view in a scrolled editor.
    ErrorLineReveal::revealFirstIn(this);
    return false;
}

// Makes the copy that gets stored and leaves activity_ as it is, so the editor can be used again
// after a failed save. The caller chooses the id: the stored one, or a new one for a new activity.
Activity ActivityDialog::prepared(const QString& id) const
{
    const Timestamp now = s_.dialogs.time.now();
    const std::optional<QString> ruleId = consequenceRule_ ? consequenceRule_->fields().id : std::nullopt;
    // The creation time and creator are kept if the activity has them and filled in otherwise; the
    // modification time is always now. The creator stays empty when no avatar is selected.
    return activity_.copyWith({
        .id = id,
        .createdAt = activity_.id() ? activity_.fields().createdAt : std::optional<Timestamp>(now),
        .lastModifyAt = std::optional<Timestamp>(now),
        .createdBy = activity_.fields().createdBy
            ? activity_.fields().createdBy
            : (currentAvatar_ ? std::optional<QString>(currentAvatar_->id()) : std::nullopt),
        .consequencesModeRuleId = [ruleId] { return ruleId; },
    });
}

QCoro::Task<void> ActivityDialog::saveTemplate(const Activity& preparedActivity)
{
    std::optional<ActivityTemplate> entry = preparedActivity.getActivityTemplate(templates_);
    // The model decides whether this activity calls for a template entry. If it gives none, there
    // is nothing to write.
    if (!entry)
        co_return;
    // A widened entry gains only the smart ids it did not link: each one once.
    QStringList linked = entry->linkedSmartIds();
    linked.removeDuplicates();
    entry = entry->copyWith({ .id = [id = entry->id()] { return id; }, .linkedSmartIds = linked });
    ActivityTemplateService& templates = s_.templates;
    // This write stands apart from the batch. If it fails the user gets a notice, but the activity
    // is still saved. An entry without an id gets a new one.
    const Outcome<void> written = co_await templates.set(entry->id().value_or(IdMaker::uuidV1()), *entry);
    if (!written.ok())
        ToastSink::show(templateErrorPrefix + written.error().message(), ToastType::INFO);
}

// Only adds writes to the batch and returns the activities as they will be stored. After an error
// the batch may be half filled, so the caller must drop it and not commit; both callers do.
Outcome<QList<Activity>> ActivityDialog::stageSave(const Activity& preparedActivity, Batch& batch) const
{
    const Avatar* actor = currentAvatar_ ? &*currentAvatar_ : nullptr;
    const std::optional<QString> givenRule = given_.consequencesModeRuleId();
    const std::optional<QString> ruleId = consequenceRule_ ? consequenceRule_->fields().id : std::nullopt;
    // If the activity came with rule A, A stays as long as the editor still holds a rule with id
    // A. If the editor holds no rule, or one with id B, the removal of A is staged.
    if (givenRule && (!consequenceRule_ || ruleId != givenRule)) {
        if (Outcome<void> removed = s_.modeRules.remove(givenRule, batch.writes); !removed.ok())
            return removed.error();
    }
    const QString ruleName = StringExtensions::inject(
        editorText(editorPage, "consequences_block_msg"), preparedActivity.instance().displayName());
    QList<Activity> saved;
    // One activity is written for each assigned avatar. With two assignees and a rule this stages
    // two rules, two action records and two activities.
    if (newForEachUser_) {
        for (const Avatar& avatar : avatars_) {
            if (!preparedActivity.belongSmartIds().contains(avatar.smartId()))
                continue;
            std::optional<QString> copyRuleId;
            // A rule lists the avatars it applies to, so a shared one would tie the copies
            // together. Each copy gets its own rule with a new id and a single avatar.
            if (consequenceRule_) {
                const QString id = IdMaker::uuidV1();
                const ModeRule rule = consequenceRule_->copyWith({ .id = std::optional<QString>(id),
                    .name = ruleName,
                    .avatars = QStringList { avatar.id() } });
                const Outcome<QString> staged = s_.modeRules.set(id, rule, batch.writes);
                if (!staged.ok())
                    return staged.error();
                copyRuleId = id;
            }
            const DocumentMap names { { avatar.id(), avatar.name() } };
            // Each copy has a new id, so the id given to prepared() is not stored on this path.
            // All fields that name people are narrowed to this one avatar.
            const Activity copy = preparedActivity.copyWith({
                .id = IdMaker::uuidV1(),
                .avatarMap = names,
                .initialAvatarMap = names,
                .belongSmartIds = QStringList { avatar.smartId() },
                .consequencesModeRuleId = [copyRuleId] { return copyRuleId; },
            });
            if (Outcome<void> action = s_.actions.setActivity(copy, actor, avatars_, given_, batch.writes);
                !action.ok())
                return action.error();
            if (Outcome<void> written = s_.dialogs.activities.set(copy.id(), copy, batch.writes);
                !written.ok())
                return written.error();
            saved.append(copy);
        }
        return saved;
    }
    if (consequenceRule_) {
        // The activity refers to people by smart id but the rule by avatar id, so the list is
        // translated by way of the known avatars.
        QStringList assignees;
        for (const Avatar& avatar : avatars_) {
            if (preparedActivity.belongSmartIds().contains(avatar.smartId()))
                assignees.append(avatar.id());
        }
        const ModeRule rule = consequenceRule_->copyWith({ .name = ruleName, .avatars = assignees });
        if (Outcome<QString> staged = s_.modeRules.set(ruleId, rule, batch.writes); !staged.ok())
            return staged.error();
    }
    // given_ is passed as the earlier state, so the action can be told from the difference between
    // it and the prepared activity.
    if (Outcome<void> action
        = s_.actions.setActivity(preparedActivity, actor, avatars_, given_, batch.writes);
        !action.ok())
        return action.error();
    if (Outcome<void> written
        = s_.dialogs.activities.set(preparedActivity.id(), preparedActivity, batch.writes);
        !written.ok())
        return written.error();
    saved.append(preparedActivity);
    return saved;
}

QCoro::Task<Outcome<QList<Activity>>> ActivityDialog::onPressedSaveActivity()
{
    QPointer<ActivityDialog> self(this);
    const Activity ready = prepared(activity_.id().value_or(IdMaker::uuidV1()));
    // The template goes first, before the batch exists. If the editor closes during this wait, no
    // part of the activity has been staged or stored.
    co_await saveTemplate(ready);
    if (!self || !isMounted())
        co_return Error(QStringLiteral("closed"), QStringLiteral("The editor closed"));
    const std::optional<Account>& account = s_.dialogs.hub.streams().selectedAccount.currentValue();
    // Sent only for a new activity and not waited for: the outcome is dropped and has no effect on
    // the save.
    if (!given_.id() && account) {
        LearningCardsService& cards = s_.learningCards;
        cards.readyForReviewByAction(*account, LearningActionEnum::ACTIVITY_CREATED)
            .then([](const Outcome<void>&) {});
    }
    Batch batch { s_.store.firestore()->batch() };
    Outcome<QList<Activity>> staged = stageSave(ready, batch);
    if (!staged.ok()) {
        ToastSink::show(staged.error().message(), ToastType::ERROR);
        co_return staged;
    }
    // The batch lives in this coroutine, not in the dialog, so the commit can finish even if the
    // editor closes meanwhile.
    const Outcome<void> committed = co_await batch.writes.commit();
    if (!committed.ok()) {
        // A failure is logged in any case, but shown only if the editor is still there.
        LogService::instance().warnN(
            QStringLiteral("Saving the activity failed: ") + committed.error().toString());
        if (self)
            ToastSink::show(committed.error().message(), ToastType::ERROR);
        co_return committed.error();
    }
    co_return staged;
}

QCoro::Task<void> ActivityDialog::pressedSave()
{
    // The flag stops a second press from saving again while the first save is still running. For a
    // new activity that would create a second one under another id.
    if (saving_ || !isValidForm())
        co_return;
    saving_ = true;
    QPointer<ActivityDialog> self(this);
    const Outcome<QList<Activity>> saved = co_await onPressedSaveActivity();
    if (!self)
        co_return;
    // Released before the result is looked at, so after a failure the editor stays open and can be
    // saved again.
    saving_ = false;
    if (saved.ok())
        finish(true);
}

QCoro::Task<void> ActivityDialog::onPressedSaveAndComplete()
{
    if (saving_ || !isValidForm())
        co_return;
    // Evidence can't be added in this editor, so anyone but a manager is stopped here before
    // anything is opened or stored.
    if (activity_.instance().fields().requireEvidence && !isManager()) {
        ToastSink::show(editorText(QStringLiteral("global"),
                            "error_message_evidence_required_can_be_uploaded_only_on_mobile"),
            ToastType::ERROR);
        co_return;
    }
    QPointer<ActivityDialog> self(this);
    // Made before the await: GCC 12 cannot build a braced list of literals inside one.
    const QString view = QStringLiteral("ChooseBonusesView");
    QVariantMap arguments;
    arguments.insert(QStringLiteral("approveAtOnce"), false);
    arguments.insert(QStringLiteral("activity"), QVariant::fromValue(activity_));
    // Bonuses are asked for first. Dismissing the view ends here with nothing written, and the
    // editor can still be used because saving_ is not set yet.
    const std::optional<QVariant> answer = co_await ScreenOpeners::shared().openView(
        this, view, arguments, ScreenOpeners::Presentation::modalSheet);
    if (!self || !isMounted() || !answer || answer->metaType() != QMetaType::fromType<Activity>())
        co_return;
    const Activity chosen = answer->value<Activity>();
    saving_ = true;
    const Activity ready = prepared(activity_.id().value_or(IdMaker::uuidV1()));
    co_await saveTemplate(ready);
    if (!self || !isMounted())
        co_return;
    Batch batch { s_.store.firestore()->batch() };
    Outcome<QList<Activity>> staged = stageSave(ready, batch);
    const Avatar* actor = currentAvatar_ ? &*currentAvatar_ : nullptr;
    const Timestamp now = s_.dialogs.time.now();
    if (staged.ok()) {
        for (const Activity& saved : staged.value()) {
            // The activity was staged once as saved and is now staged again as completed, in the
            // same batch. Writes apply in order, so the completed state is what remains. Only the
            // bonuses and the multiplier are taken from the view's answer.
            Activity completed = saved.copyWith({
                .id = saved.id(),
                .applyBonuses = chosen.fields().applyBonuses,
                .bonuses = chosen.fields().bonuses,
                .instance = saved.instance().copyWith({ .multiply = chosen.instance().multiply() }),
            });
            const Result<bool> allowed
                = ActivityService::canAvatarApproveActivity(actor, completed, bonuses_, isManager());
            // Not being allowed to approve is no failure here: the reason goes to the log and the
            // activity is stored as waiting for approval. Someone who is allowed gets it approved
            // at once.
            if (!allowed.isSucceed())
                qInfo().noquote() << QStringLiteral("canApproveActivity error: ") + allowed.message();
            completed = completed.copyWith({ .id = saved.id(),
                .status = Activity::StatusChange(allowed.isSucceed() ? ActivityStatusEnum::approved
                                                                     : ActivityStatusEnum::approval_required,
                    now) });
            // The earlier state here is the activity just staged, not given_, so this record
            // covers the step from saved to completed and the one from stageSave() covers the
            // edit.
            if (Outcome<void> action
                = s_.actions.setActivity(completed, actor, avatars_, saved, batch.writes);
                !action.ok()) {
                // Overwriting staged destroys the list that the loop is walking and that "saved"
                // refers to, so the loop has to end right after it.
                staged = action.error();
                break;
            }
            if (Outcome<void> written = s_.dialogs.activities.set(completed.id(), completed, batch.writes);
                !written.ok()) {
                staged = written.error();
                break;
            }
        }
    }
    // An error in any of the steps above skips the commit, so nothing of the batch is stored:
    // neither the plain save nor the completion.
    if (staged.ok()) {
        const Outcome<void> committed = co_await batch.writes.commit();
        if (!committed.ok())
            staged = committed.error();
    }
    if (!self)
        co_return;
    saving_ = false;
    if (!staged.ok()) {
        ToastSink::show(staged.error().message(), ToastType::ERROR);
        co_return;
    }
    finish(true);
}

QCoro::Task<void> ActivityDialog::onDeleteActivity()
{
    // Asked again at the tap, since the avatar or the activity may have changed after the button
    // was drawn.
    if (!canDelete())
        co_return;
    QPointer<ActivityDialog> self(this);
    // The submit handler below works with copies and service references and doesn't use the
    // dialog, so a deletion under way can finish after the editor is gone. The services must
    // outlive it.
    const Activity activity = activity_;
    const QList<Avatar> assigned = activity.getAssignedAvatarList(avatars_);
    const std::optional<Avatar> assignee
        = assigned.isEmpty() ? std::nullopt : std::optional<Avatar>(assigned.first());
    const std::optional<Avatar> actor = currentAvatar_;
    ActionService& actions = s_.actions;
    bool deleted = false;
    // The dialog for scheduled activities needs both a schedule and an assignee, and they are
    // dereferenced in the other branch. If either is missing, the plain confirmation is used.
    if (!parentSchedule_ || !assignee) {
        ActivityService& activities = s_.dialogs.activities;
        const ModeRuleService& rules = s_.modeRules;
        auto* confirm = new MobileConfirmDialog(MobileConfirmDialog::Params {
            .title
            = ConfirmationTitle::item(editorText(QStringLiteral("mobile_preview_activity"), "page_title")),
            .message = ConfirmationMessage::ACTIVITY(),
            .submitType = ConfirmDialogSubmitType::DELETE,
            .onSubmit
            = [&activities, &rules, &actions, activity, actor, assignee]() -> QCoro::Task<Outcome<void>> {
                // The rule goes before the activity. If removing it fails, the handler stops there
                // and the activity is still in place.
                if (activity.consequencesModeRuleId()) {
                    const Outcome<void> rule = co_await rules.remove(activity.consequencesModeRuleId());
                    if (!rule.ok()) {
                        ToastSink::show(rule.error().message(), ToastType::ERROR);
                        co_return rule;
                    }
                }
                const Outcome<void> removed = co_await activities.remove(activity.id().value_or(QString()));
                if (!removed.ok()) {
                    ToastSink::show(removed.error().message(), ToastType::ERROR);
                    co_return removed;
                }
                // By now the activity is gone, so a failed record doesn't turn the deletion into
                // an error; the outcome is dropped on purpose by the cast.
                const Outcome<void> recorded = co_await actions.deleteActivity(
                    activity, actor ? &*actor : nullptr, assignee ? &*assignee : nullptr);
                static_cast<void>(recorded);
                ToastSink::show(editorText(editorPage, "activity_removed"), ToastType::SUCCESS);
                co_return Outcome<void>::success();
            },
        });
        const std::optional<QVariant> answer = co_await WidgetExtension::showInPopup(this, confirm);
        // A dismissed popup gives no answer and counts as not deleted, so the editor stays open.
        deleted = answer && answer->toBool();
    } else {
        // Made before the await: GCC 12 cannot build a braced list of literals inside one.
        const QString view = QStringLiteral("DeleteScheduledActivityDialog");
        QVariantMap arguments;
        arguments.insert(QStringLiteral("occurrence"), QVariant::fromValue(activity));
        arguments.insert(QStringLiteral("schedule"), QVariant::fromValue(*parentSchedule_));
        arguments.insert(QStringLiteral("avatar"), QVariant::fromValue(*assignee));
        const std::optional<QVariant> answer = co_await ScreenOpeners::shared().openView(
            this, view, arguments, ScreenOpeners::Presentation::popup);
        // The answer must really be a bool. Other types can convert to true as well, a non-empty
        // text for example, and would pass for a confirmed deletion.
        deleted = answer && answer->typeId() == QMetaType::Bool && answer->toBool();
        if (deleted) {
            // This branch removes nothing itself: it takes true from the view as "done" and only
            // records the action.
            const Outcome<void> recorded
                = co_await actions.deleteActivity(activity, actor ? &*actor : nullptr, &*assignee);
            static_cast<void>(recorded);
            ToastSink::show(editorText(editorPage, "activity_removed"), ToastType::SUCCESS);
        }
    }
    // The editor may have closed while the deletion ran. Then the work is complete, but there is
    // no dialog left to close.
    if (self && deleted)
        finish(true);
}

// The single way to close the editor with a result: true after a save or deletion, false when an
// approved activity is just closed. Later calls do nothing.
void ActivityDialog::finish(std::optional<bool> result)
{
    if (closed_)
        return;
    // Set before the signal and the close, because either may lead back here or to the destructor,
    // which would otherwise send a second answer.
    closed_ = true;
    Q_EMIT closedWith(result);
    BlurredPopup::close(this, result ? std::optional<QVariant>(QVariant(*result)) : std::nullopt);
}

} // namespace zentavo

#include "moc_activity_dialog.cpp"
