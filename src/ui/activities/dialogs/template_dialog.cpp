/*
 * Edits one activity template: given_ keeps the value the editor opened with, while template_ is
 * the working copy that each edit replaces with a changed copy. The build step throws the old
 * widgets away and makes new ones from the current members, so lasting state lives in the dialog
 * and its two text controllers, not in the widgets. The stream listeners start in postInit and
 * must be removed in dispose. The picture, reward, checklist, tags and schedule editors are
 * awaited, and their answers are merged into template_ only if this dialog still exists. Saving
 * validates first, and leaving goes through finish, with the destructor as fallback, so closedWith
 * is emitted once.
 */
#include "ui/activities/dialogs/template_dialog.h"

#include "foundation/clock_source.h"
#include "foundation/error_messages.h"
#include "foundation/id_maker.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/toast_sink.h"
#include "foundation/tz_date_time_extensions.h"
#include "foundation/variant_record.h"
#include "hub/selected_dependencies_service.h"
#include "model/learning_card.h"
#include "model/reward.h"
#include "services/activity_template_service.h"
#include "services/image_gallery_service.h"
#include "services/learning_cards_service.h"
#include "services/stemmer_service.h"
#include "ui/activities/activity_dialogs_services.h"
#include "ui/activities/activity_editor_services.h"
#include "ui/activities/dialogs/activity_dialog.h"
#include "ui/activities/dialogs/activity_editor_sections.h"
#include "ui/activities/dialogs/manage_activity_checklist_dialog.h"
#include "ui/activities/dialogs/manage_activity_reward_dialog.h"
#include "ui/activities/dialogs/manage_activity_tags_dialog.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/dialogs/basic_dialog_head.h"
#include "widgets/dialogs/image_picker_dialog.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/fields/error_line_reveal.h"
#include "widgets/fields/text_editing_controller.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zentavo {

namespace {

const QString templatePage = QStringLiteral("page_template");
const QString templateActivityPage = QStringLiteral("page_activity");

QString templateText(const QString& page, const char* key)
{
    return LocKey(page, QString::fromLatin1(key)).text();
}

// Opens the next editor once the timer fires, from the window that outlives this editor.
class TemplateHandOver : public QObject {
public:
    // The window becomes the parent, so this object needs no other owner: it goes with the window
    // if that is destroyed first, and otherwise deletes itself after opening the popup.
    TemplateHandOver(QWidget* window, qint64 delayMs, std::function<QWidget*()> next)
        : QObject(window)
    {
        // The next editor is made inside the callback and not before, so no widget without a
        // parent has to be kept during the delay.
        timer_ = ClockSource::singleShot(delayMs, this, [this, window, next = std::move(next)] {
            static_cast<void>(WidgetExtension::showInPopup(window, next()));
            // Not a plain delete, because this code runs inside a callback of the timer that the
            // object itself holds.
            deleteLater();
        });
    }

private:
    TimerHandle timer_;
};

} // namespace

// given_ copies the argument before template_ moves from it, and both controllers read given_.
// Members are initialised in the order the class declares them, so given_ has to be declared ahead
// of these three.
TemplateDialog::TemplateDialog(
    const ActivityEditorServices& services, ActivityTemplate activityTemplate, QWidget* parent)
    : BaseState(&services.dialogs.holder, parent)
    , s_(services)
    , given_(activityTemplate)
    , template_(std::move(activityTemplate))
    , nameController_(new TextEditingController(given_.templateInstance().displayName(), this))
    , descriptionController_(new TextEditingController(given_.templateInstance().displayDescription(), this))
{
    setObjectName(QStringLiteral("TemplateDialog"));
    setMinimumWidth(560);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
}

TemplateDialog::~TemplateDialog()
{
    // Listeners go first, so that a stream update cannot reach a half-destroyed dialog.
    dispose();
    // Covers a dialog destroyed without finish(), for example together with its window: whoever
    // waits for closedWith still gets an answer, the empty one.
    if (!closed_) {
        closed_ = true;
        Q_EMIT closedWith(std::nullopt);
    }
}

// The missing id is what marks a template as new: the title, the actions, the picture search on
// opening and the id used for saving all depend on it.
ActivityTemplate TemplateDialog::emptyTemplate()
{
    return ActivityTemplate(std::nullopt, ActivityTemplate::Fields {});
}

std::unique_ptr<TemplateDialog> TemplateDialog::makeNamed(
    const ActivityEditorServices& services, const QVariantMap& arguments)
{
    // If no template can be read from the argument, the editor opens on the empty one, just as for
    // adding a new template.
    const std::optional<ActivityTemplate> given
        = variantRecord<ActivityTemplate>(arguments.value(QStringLiteral("activityTemplate")));
    return std::make_unique<TemplateDialog>(services, given.value_or(emptyTemplate()));
}

void TemplateDialog::dispose()
{
    // The flag is set in postInit, so a dialog that never got that far has nothing to remove, and
    // a second call, such as the one from the destructor, does not remove the listeners twice.
    if (listening_) {
        HubStreams& streams = s_.dialogs.hub.streams();
        streams.listOfAvatars.removeListener(avatarsListener_);
        streams.listOfActivityTemplates.removeListener(templatesListener_);
        listening_ = false;
    }
    BaseState::dispose();
}

QCoro::Task<void> TemplateDialog::postInit()
{
    HubStreams& streams = s_.dialogs.hub.streams();
    listening_ = true;
    // An empty stream value is stored as an empty list, so the rest of the code does not have to
    // tell "not loaded yet" from "none".
    avatarsListener_
        = streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& avatars) {
              updState([this, avatars] { avatars_ = avatars.value_or(QList<Avatar> {}); });
          });
    templatesListener_ = streams.listOfActivityTemplates.listen(
        this, [this](const std::optional<QList<ActivityTemplate>>& list) {
            updState([this, list] { templates_ = list.value_or(QList<ActivityTemplate> {}); });
        });
    // Only a template without an id gets a picture on opening. A duplicate has no id either, but
    // if it brought its picture along, the search returns at once.
    if (!given_.id())
        findMatchedPicture(given_.templateInstance().displayName());
    co_return;
}

// Searches the gallery by the stem of the name and takes the best match as the picture. It fills a
// gap only: a picture that is already set is never replaced.
void TemplateDialog::findMatchedPicture(const QString& name)
{
    if (template_.templateInstance().fields().img && !template_.templateInstance().fields().img->isEmpty())
        return;
    // The search can answer after the dialog has closed, so the callback holds a guarded pointer
    // and not this.
    QPointer<TemplateDialog> self(this);
    s_.gallery.findBestMatch(s_.stemmer.stem(name))
        .then([self](const std::optional<ImageGalleryPicture>& best) {
            if (!self || !self->isMounted() || !best)
                return;
            // Checked a second time because the user may have picked a picture while the search
            // was running; that choice wins.
            if (self->template_.templateInstance().fields().img
                && !self->template_.templateInstance().fields().img->isEmpty())
                return;
            const QString url = best->url();
            // Starts from the template as it is now, not as it was when the search began, so edits
            // made in between are kept.
            self->changeInstance(
                self->template_.templateInstance().copyWith({ .img = [url] { return std::optional(url); } }));
        });
}

void TemplateDialog::change(const ActivityTemplate& changed)
{
    updState([this, changed] { template_ = changed; });
}

void TemplateDialog::changeInstance(const ActivityInstance& instance)
{
    change(template_.copyWith({ .templateInstance = instance }));
}

// Runs on each change of the text, so it stores the name directly and not through change(): a
// rebuild would replace the very field being typed in. Only an error that has to disappear calls
// for updState.
void TemplateDialog::setName(const QString& name)
{
    template_
        = template_.copyWith({ .templateInstance = template_.templateInstance().copyWith({ .name = name }) });
    if (nameError_)
        updState([this] { nameError_.reset(); });
    // A name of nothing but spaces counts as blank too. The field is then refilled with whatever
    // displayName() gives for the changed template, so the field and the template show the same
    // text.
    if (name.trimmed().isEmpty())
        nameController_->setText(template_.templateInstance().displayName());
}

// The template keeps smart ids and not avatars; activityFromTemplate() turns them back into
// avatars when it needs names.
void TemplateDialog::setAssignees(const QList<Avatar>& chosen)
{
    change(template_.copyWith({ .linkedSmartIds = ActivityEditorSections::smartIdsOf(chosen) }));
}

// The order is a contract with build(), which reads the labels by position: 0 deletes, 1
// duplicates, 2 creates an activity. Anyone else, including a manager adding a new template, gets
// at most one label, for the learning card, and that needs both a selected account and a card
// found for the id.
QStringList TemplateDialog::actionLabels() const
{
    if (given_.id() && isManager()) {
        return { templateText(QStringLiteral("global"), "delete"),
            templateText(QStringLiteral("global"), "duplicate"),
            templateText(templatePage, "create_activity_from_template") };
    }
    const std::optional<LearningCard> card = LearningCardsService::getCardById(learningCardId);
    if (s_.dialogs.hub.streams().selectedAccount.currentValue() && card)
        return { card->title().text() };
    return {};
}

void TemplateDialog::build()
{
    // The scroll position has to be read while the old frame exists, since the delete below takes
    // the scroll area with it.
    int scrolled = 0;
    if (frame_) {
        if (auto* scroll = frame_->findChild<QScrollArea*>(QStringLiteral("template_dialog_scroll")))
            scrolled = scroll->verticalScrollBar()->value();
        // The text controllers are children of the dialog and not of the frame, so the typed text
        // outlives this.
        delete frame_;
    }
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(12);
    for (QWidget* section : sections()) {
        if (section)
            column->addWidget(section);
    }
    // The scroll area stretches its content to the full viewport; this takes up the spare height,
    // so a short form stays at the top and its sections are not pulled apart.
    column->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("template_dialog_scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    // The dialog's white shows through: a scroll area fills its content with the window's grey.
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setMinimumHeight(420);

    QList<DialogRightAction> actions;
    const QStringList labels = actionLabels();
    // Has to stay the same condition as in actionLabels(): it guarantees the three labels read
    // below.
    if (given_.id() && isManager()) {
        actions.append(DialogRightAction {
            .icon = MaterialIconFont::icon(MaterialGlyph::deleteBin, KitPalette::color(KitPalette::red)),
            .role = DialogRightAction::IconRole::Delete,
            .label = labels.at(0),
            .onTap = [this] { onDeleteTemplate(); } });
        actions.append(DialogRightAction {
            .icon = MaterialIconFont::icon(MaterialGlyph::contentCopy, KitPalette::label()),
            .label = labels.at(1),
            .onTap = [this] { onDuplicateTemplate(); } });
        actions.append(
            DialogRightAction { .icon = MaterialIconFont::icon(MaterialGlyph::playArrow, KitPalette::label()),
                .label = labels.at(2),
                .onTap = [this] { createActivityFromTemplate(); } });
    } else if (!labels.isEmpty()) {
        actions.append(
            DialogRightAction { .icon = MaterialIconFont::icon(MaterialGlyph::school, KitPalette::label()),
                .role = DialogRightAction::IconRole::School,
                .label = labels.at(0),
                .onTap = [this] {
                    ScreenOpeners::shared()
                        .openView(this, QStringLiteral("StepsWidget"),
                            { { QStringLiteral("cardId"), learningCardId },
                                { QStringLiteral("status"), QStringLiteral("ACTIVE") },
                                { QStringLiteral("startStep"), 0 } },
                            ScreenOpeners::Presentation::modalSheet)
                        .then([](std::optional<QVariant>) {});
                } });
    }
    auto* frame = new BasicDialogHead(BasicDialogHead::Params {
        .title = templateText(QStringLiteral("app_constants"),
            given_.id() ? "edit_activity_template" : "add_new_activity_template"),
        .child = scroll,
        .onSave = [this]() -> QCoro::Task<Outcome<void>> {
            // The frame is told of success in every case, because pressedSave() shows its own
            // errors and closes the dialog itself once the write has worked.
            co_await pressedSave();
            co_return Outcome<void>::success();
        },
        .onCancel = [this] { finish(false); },
        .submitButton
        = std::make_pair(templateText(QStringLiteral("global"), "save"), ButtonStyles::WARNING()),
        .id = QStringLiteral("tid_template_dialog"),
        .appStyle = AppStyleEnum::CHILD_STYLE,
        .rightActions = actions,
    });
    frame->setObjectName(QStringLiteral("tid_template_dialog"));
    frame_ = frame;
    column_->addWidget(frame_);
    scroll->verticalScrollBar()->setValue(scrolled);
}

// Makes new widgets on each call, in the order they are shown; build() puts them into its layout,
// which gives them a parent. A user who is not a manager gets read-only fields and does not see
// the parts that only serve editing.
QList<QWidget*> TemplateDialog::sections()
{
    const bool manager = isManager();
    // Good for the time of building only. The callbacks below ask template_ again when they run,
    // since by then an edit may have replaced the value this refers to.
    const ActivityInstance& instance = template_.templateInstance();
    QList<QWidget*> list;

    auto* top = new QWidget;
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // The empty std::function leaves readers without an action. It is spelled out because both
    // sides of the conditional need a common type, which the lambda can convert to.
    row->addWidget(ActivityEditorSections::picture(instance.fields().img,
                       manager ? [this] { onPressedEditPicture(); } : std::function<void()> {}),
        0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    // Each change of the text is stored at once, but the picture search waits until editing is
    // done, so that half-typed names are not looked up.
    texts->addWidget(ActivityEditorSections::textBlock(ActivityEditorSections::TextParams {
        .id = QStringLiteral("tid_template_dialog_template_name"),
        .label = templateText(templatePage, "template_name_title"),
        .controller = nameController_,
        .readOnly = !manager,
        .error = nameError_,
        .onChanged = [this](const QString& text) { setName(text); },
        .onEditingDone = [this](const QString& text) { findMatchedPicture(text); },
        .superAdmin = isSuperAdmin(),
        .keyLabel = QStringLiteral("localisation_name"),
        .key = instance.localizedName(),
        .onKeyChanged =
            [this](const QString& key) {
                template_ = template_.copyWith(
                    { .templateInstance = template_.templateInstance().copyWith({ .localizedName = key }) });
                // Another key can change the displayed name, so the field is refilled from the
                // template.
                nameController_->setText(template_.templateInstance().displayName());
            },
        .marked = !instance.isNameOverridden() && !instance.localizedName().trimmed().isEmpty(),
    }));
    // A reader sees the description only when there is one; a manager gets the field even when it
    // is blank, to be able to fill it.
    if (manager || !instance.displayDescription().trimmed().isEmpty()) {
        texts->addWidget(ActivityEditorSections::textBlock(ActivityEditorSections::TextParams {
            .id = QStringLiteral("tid_template_dialog_template_description"),
            .label = templateText(templateActivityPage, "activity_description"),
            .controller = descriptionController_,
            .readOnly = !manager,
            .onChanged =
                [this](const QString& text) {
                    // Stored without a rebuild for the same reason as the name, and a blank text
                    // is refilled in the same way. There is no error to clear, as validation does
                    // not look at the description.
                    template_ = template_.copyWith({ .templateInstance
                        = template_.templateInstance().copyWith({ .description = text }) });
                    if (text.trimmed().isEmpty())
                        descriptionController_->setText(template_.templateInstance().displayDescription());
                },
            .superAdmin = isSuperAdmin(),
            .keyLabel = QStringLiteral("localisation_description"),
            .key = instance.fields().localizedDescription,
            .onKeyChanged =
                [this](const QString& key) {
                    template_ = template_.copyWith({ .templateInstance
                        = template_.templateInstance().copyWith({ .localizedDescription = key }) });
                    descriptionController_->setText(template_.templateInstance().displayDescription());
                },
            .marked = !instance.isDescriptionOverridden()
                && !instance.fields().localizedDescription.trimmed().isEmpty(),
        }));
    }
    row->addLayout(texts, 1);
    list.append(top);

    list.append(ActivityEditorSections::assignees(ActivityEditorSections::AssigneeParams {
        .id = LocKey(templatePage, QStringLiteral("available_to")).joinedKey(),
        .label = templateText(templatePage, "available_to"),
        .idPage = templatePage,
        .avatars = avatars_,
        .smartIds = template_.linkedSmartIds(),
        .readOnly = !manager,
        .onChanged = [this](const QList<Avatar>& chosen) { setAssignees(chosen); },
    }));

    auto* rewards = new QWidget;
    auto* rewardColumn = new QVBoxLayout(rewards);
    rewardColumn->setContentsMargins(0, 0, 0, 0);
    // The state of the box and the line below it both come from rewardError_, which isValidForm()
    // sets and a newly picked reward clears.
    rewardColumn->addWidget(ActivityEditorSections::box(
        { ActivityEditorSections::rewardHeader(template_.reward(), !manager,
            manager ? [this] { onPressedManageReward(); } : std::function<void()> {}) },
        rewardError_.has_value()));
    if (rewardError_)
        rewardColumn->addWidget(
            ActivityEditorSections::errorLine(QStringLiteral("tid_reward_error"), *rewardError_));
    list.append(rewards);

    if (manager) {
        list.append(ActivityEditorSections::switchRow(ActivityEditorSections::SwitchParams {
            .id = QStringLiteral("tid_no_bonus"),
            .label = templateText(QStringLiteral("activity_dialog"), "no_bonus"),
            .tooltip = templateText(QStringLiteral("activity_dialog"), "no_bonus_tooltip"),
            .value = instance.fields().noBonus,
            .onChanged
            = [this](bool on) { changeInstance(template_.templateInstance().copyWith({ .noBonus = on })); },
        }));
    }
    // With an empty checklist a reader gets no section at all, while a manager gets one with the
    // count 0, as the way to add the first item.
    if (manager || !instance.checklist().isEmpty()) {
        list.append(ActivityEditorSections::section(ActivityEditorSections::SectionParams {
            .id = QStringLiteral("tid_checklist"),
            .glyph = MaterialGlyph::list,
            .title = templateText(templateActivityPage, "check_list"),
            .count = int(instance.checklist().size()),
            .grey = !manager,
            .onTap = [this] { onPressedManageChecklist(); },
        }));
    }
    // The section follows the template given: a schedule is not added in this editor.
    if (given_.id() && !given_.fields().calendars.isEmpty()) {
        QStringList lines;
        QString footer;
        // The working copy can have lost its calendars since opening. The section then stays,
        // without lines, so a manager can still open the schedule and set one again.
        if (!template_.fields().calendars.isEmpty()) {
            // Only the first calendar is described: with three of them, the other two do not show
            // up here.
            const Calendar& first = template_.fields().calendars.first();
            lines.append(first.prettyTitle(s_.dialogs.time.now(), false));
            if (first.endDate()) {
                footer = QStringLiteral("Ends ")
                    + TZDateTimeExtensions::toDayOfTheWeekPlusFriendlyDate(
                        first.endDate()->toDateTime(), s_.dialogs.time.dateTimeNow());
            }
        }
        list.append(ActivityEditorSections::section(ActivityEditorSections::SectionParams {
            .id = QStringLiteral("btn-manage-schedule"),
            .glyph = MaterialGlyph::event,
            .title = templateText(QStringLiteral("manage_schedule_view"), "title"),
            .grey = !manager,
            .lines = lines,
            .footer = footer,
            .onTap = manager ? [this] { onPressedManageSchedule(); } : std::function<void()> {},
        }));
    }
    if (manager) {
        list.append(ActivityEditorSections::section(ActivityEditorSections::SectionParams {
            .id = QStringLiteral("tid_tags"),
            .glyph = MaterialGlyph::label,
            .title = templateText(templateActivityPage, "label_tags"),
            .count = int(template_.fields().tags.size()),
            .onTap = [this] { onPressedManageTags(); },
        }));
        list.append(ActivityEditorSections::switchRow(ActivityEditorSections::SwitchParams {
            .id = QStringLiteral("tid_auto_approved_task"),
            .label = templateText(templateActivityPage, "auto_approve_task"),
            .tooltip = templateText(templateActivityPage, "auto_approve_task_tooltip"),
            .value = instance.fields().autoApproval,
            .onChanged
            = [this](
                  bool on) { changeInstance(template_.templateInstance().copyWith({ .autoApproval = on })); },
        }));
    }
    return list;
}

// Stops at the first failure, so one error shows at a time: with a blank name and no reward, the
// name is reported first, and the reward only at the next try.
bool TemplateDialog::isValidForm()
{
    const QString name = template_.templateInstance().displayName().trimmed();
    std::optional<QString> nameError;
    std::optional<QString> rewardError;
    if (name.isEmpty()) {
        nameError = templateText(QStringLiteral("page_activities"), "error_enter_activity_name");
    } else if (!isManager() && !template_.id()
        && std::any_of(templates_.cbegin(), templates_.cend(), [&name](const ActivityTemplate& t) {
               // Compares trimmed and without regard to case, so " Make Bed" clashes with "make
               // bed". This applies to a new template from someone who is not a manager; managers
               // may reuse a name, and an existing template is not compared, as it would match
               // itself.
               return t.templateInstance().displayName().trimmed().toLower() == name.toLower();
           })) {
        nameError = templateText(QStringLiteral("page_activities"), "error_activity_name_not_unique");
    } else if (!template_.reward()) {
        rewardError = ErrorMessages::SELECT_REWARD();
    }
    if (!nameError && !rewardError)
        return true;
    // Both errors are written together, so an older error of the other kind disappears when a new
    // one is set.
    updState([this, nameError, rewardError] {
        nameError_ = nameError;
        rewardError_ = rewardError;
    });
    ErrorLineReveal::revealFirstIn(this);
    return false;
}

QCoro::Task<Outcome<void>> TemplateDialog::onPressedSaveActivity()
{
    ActivityTemplateService& templates = s_.templates;
    // An existing template is written under its own id, a new one under a fresh one. That id is
    // not stored in template_, so another try after a failed write gets a different one.
    const Outcome<void> written
        = co_await templates.set(template_.id().value_or(IdMaker::uuidV1()), template_);
    // Nothing from here on reads a member, so the error is still shown if the dialog was closed
    // during the write.
    if (!written.ok())
        ToastSink::show(ActivityDialog::templateErrorPrefix + written.error().message(), ToastType::ERROR);
    co_return written;
}

QCoro::Task<void> TemplateDialog::pressedSave()
{
    // While a write is running, further presses are ignored. For a new template a second write
    // would use another id and so leave two entries.
    if (saving_ || !isValidForm())
        co_return;
    saving_ = true;
    QPointer<TemplateDialog> self(this);
    const Outcome<void> written = co_await onPressedSaveActivity();
    // The dialog may be gone after the wait, and then even resetting saving_ would touch freed
    // memory.
    if (!self)
        co_return;
    // Reset after a failure too, so the user can try again: the dialog stays open with the edits
    // in place.
    saving_ = false;
    if (written.ok())
        finish(true);
}

// The reward, checklist and tags editors work on an activity, so the template's matching fields
// are packed into one without an id. It is built from the working copy, so those editors see
// unsaved changes; callers take back only the part that was edited.
Activity TemplateDialog::carrier() const
{
    return Activity(std::nullopt,
        Activity::Fields { .instance = template_.templateInstance(),
            .reward = template_.reward(),
            .rewardId = template_.fields().rewardId,
            .rewardName = template_.fields().rewardName,
            .tags = template_.fields().tags,
            .calendars = template_.fields().calendars });
}

// Uses the working copy, so unsaved edits go into the activity as well. Nothing is written here:
// the result is the starting value of an activity editor.
Activity TemplateDialog::activityFromTemplate() const
{
    const ActivityTemplate& t = template_;
    // Ids are matched with the avatars loaded so far, and belongSmartIds below is built from that
    // result and not from the template's own list, so it agrees with the names in the two maps.
    const QList<Avatar> assignees = assignedAvatars(t.linkedSmartIds(), avatars_);
    DocumentMap names;
    for (const Avatar& avatar : assignees)
        names.insert(avatar.id(), avatar.name());
    // Read once, so that the created and last modified times of the new activity are equal.
    const Timestamp now = s_.dialogs.time.now();
    // Designated initialisers have to follow the order in which Fields declares its members; a new
    // one cannot simply go at the end.
    return Activity(std::nullopt,
        Activity::Fields {
            .avatarMap = names,
            .initialAvatarMap = names,
            .belongSmartIds = ActivityEditorSections::smartIdsOf(assignees),
            .createdAt = now,
            .instance = t.templateInstance().copyWith({ .name = t.templateInstance().displayName() }),
            .lastModifyAt = now,
            .reward = t.reward(),
            .rewardId = t.fields().rewardId,
            .rewardName = t.fields().rewardName,
            .copyFromActivityTemplate = true,
            .tags = t.fields().tags,
            .calendars = t.fields().calendars,
            .parentActivityTemplate = t.id(),
        });
}

// Works from the edited state: "Read" becomes "Read (copy)", with the word for copy in the current
// language.
ActivityTemplate TemplateDialog::duplicated() const
{
    const QString name = template_.templateInstance().displayName() + QStringLiteral(" (")
        + templateText(QStringLiteral("global"), "copy") + QLatin1Char(')');
    // The id is given as a function so that "set to nothing" differs from "leave as it is":
    // leaving the entry out would keep the old id, and saving the copy would overwrite the
    // original template.
    return template_.copyWith({
        .id = [] { return std::optional<QString>(); },
        .templateInstance = template_.templateInstance().copyWith({ .name = name }),
    });
}

// Closes this editor and has the next one opened in the same window after a delay. The timer
// object is made before finish(), while this dialog is still in that window, and the empty result
// says that nothing was saved or cancelled here.
void TemplateDialog::handOver(std::function<QWidget*()> next)
{
    if (QWidget* host = window())
        new TemplateHandOver(host, handOverMs, std::move(next));
    finish(std::nullopt);
}

void TemplateDialog::createActivityFromTemplate()
{
    // The function runs after this dialog has closed, so it captures the services and a finished
    // activity, but never this. The services have to outlive the delay.
    const ActivityEditorServices& services = s_;
    handOver(
        [&services, activity = activityFromTemplate()] { return new ActivityDialog(services, activity); });
}

void TemplateDialog::onDuplicateTemplate()
{
    ToastSink::show(templateText(templateActivityPage, "catalog_item_duplicated"), ToastType::SUCCESS);
    const ActivityEditorServices& services = s_;
    // The copy is not written to the service at this point; it opens as a new template, and is
    // stored when the user saves it there.
    handOver([&services, copy = duplicated()] { return new TemplateDialog(services, copy); });
}

QCoro::Task<void> TemplateDialog::onDeleteTemplate()
{
    if (!given_.id())
        co_return;
    const QString item = templateText(QStringLiteral("global"), "activity_template");
    // The confirmation gets the service and the id, not this, so the removal does not depend on
    // the editor still being there.
    ActivityTemplateService& templates = s_.templates;
    const QString id = *given_.id();
    QPointer<TemplateDialog> self(this);
    auto* confirm = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = StringExtensions::inject(
            templateText(QStringLiteral("app_constants"), "delete_confirmation_title"), item),
        .message = StringExtensions::inject(
            templateText(QStringLiteral("app_constants"), "delete_confirmation_msg"), item.toLower()),
        .submitType = ConfirmDialogSubmitType::DELETE,
        .onSubmit = [&templates, id]() -> QCoro::Task<Outcome<void>> {
            const Outcome<void> removed = co_await templates.remove(id);
            if (!removed.ok()) {
                ToastSink::show(removed.error().message(), ToastType::ERROR);
                // A failed removal is handed back to the confirmation as its outcome, after the
                // toast has given the reason.
                co_return removed;
            }
            ToastSink::show(templateText(templateActivityPage, "catalog_item_removed"), ToastType::SUCCESS);
            co_return Outcome<void>::success();
        },
    });
    const std::optional<QVariant> answer = co_await WidgetExtension::showInPopup(this, confirm);
    // Only a clear yes closes the editor, with the same result as a save; a no or a dismissed
    // confirmation leaves it open with its edits.
    if (self && answer && answer->toBool())
        finish(true);
}

QCoro::Task<void> TemplateDialog::onPressedEditPicture()
{
    // Without a picker service the tap does nothing.
    if (!s_.picker)
        co_return;
    QPointer<TemplateDialog> self(this);
    const ImagePickerDialog::Result answer = co_await ImagePickerDialog::showPicker(this,
        s_.picker(template_.templateInstance().fields().img, template_.templateInstance().displayName()));
    if (!self || !isMounted() || !answer)
        co_return;
    // There are two levels of "nothing": an empty answer means the picker was dismissed and has
    // already returned above, while an answer holding no value or an empty string removes the
    // picture. After a removal, finishing an edit of the name may fill in a matching picture
    // again.
    const std::optional<QString> image
        = answer->has_value() && !(*answer)->isEmpty() ? *answer : std::nullopt;
    changeInstance(template_.templateInstance().copyWith({ .img = [image] { return image; } }));
}

QCoro::Task<void> TemplateDialog::onPressedManageReward()
{
    QPointer<TemplateDialog> self(this);
    const std::optional<QVariant> answer = co_await WidgetExtension::showInModalBottomSheet(
        this, new ManageActivityRewardDialog(s_.dialogs, carrier()));
    if (!self || !isMounted() || !answer)
        co_return;
    // An answer that cannot be read as a reward is treated like a dismissal, so the current reward
    // stays.
    const std::optional<Reward> reward = variantRecord<Reward>(*answer);
    if (!reward)
        co_return;
    updState([this, reward] {
        // The amounts are copied next to the reward's id and name: 5 gems and 2 tokens give
        // ActivityReward(0, 5.0, 0, 2.0).
        template_ = template_.copyWith({
            .reward = ActivityReward(0, double(reward->gems()), 0, double(reward->tokens())),
            .rewardId = reward->id(),
            .rewardName = reward->displayName(),
        });
        // The missing reward was the reason for the error, so the line goes in the same update.
        rewardError_.reset();
    });
}

QCoro::Task<void> TemplateDialog::onPressedManageChecklist()
{
    QPointer<TemplateDialog> self(this);
    const std::optional<QVariant> answer = co_await WidgetExtension::showInModalBottomSheet(
        this, new ManageActivityChecklistDialog(s_.dialogs, carrier()));
    // The exact type matters: value<Activity>() on anything else would give a default activity,
    // and its checklist would replace the current one.
    if (!self || !isMounted() || !answer || answer->metaType() != QMetaType::fromType<Activity>())
        co_return;
    // Only the checklist is taken over; whatever else the returned activity holds is ignored.
    changeInstance(template_.templateInstance().copyWith(
        { .checklist = answer->value<Activity>().instance().checklist() }));
}

QCoro::Task<void> TemplateDialog::onPressedManageTags()
{
    QPointer<TemplateDialog> self(this);
    const std::optional<QVariant> answer = co_await WidgetExtension::showInModalBottomSheet(
        this, new ManageActivityTagsDialog(s_.dialogs, carrier()));
    // Guards the tags in the same way: a foreign type would otherwise yield a default activity's
    // tags.
    if (!self || !isMounted() || !answer || answer->metaType() != QMetaType::fromType<Activity>())
        co_return;
    change(template_.copyWith({ .tags = answer->value<Activity>().fields().tags }));
}

QCoro::Task<void> TemplateDialog::onPressedManageSchedule()
{
    QPointer<TemplateDialog> self(this);
    // This editor gets only the calendars and the mark that they belong to a template, and not the
    // full carrier().
    const Activity working(std::nullopt,
        Activity::Fields { .isActivityTemplate = true, .calendars = template_.fields().calendars });
    // Made before the await: GCC 12 cannot build a braced list of literals inside one.
    const QString view = QStringLiteral("ManageActivityScheduleDialog");
    QVariantMap arguments;
    arguments.insert(QStringLiteral("activity"), QVariant::fromValue(working));
    const std::optional<QVariant> answer = co_await ScreenOpeners::shared().openView(
        this, view, arguments, ScreenOpeners::Presentation::modalSheet);
    if (!self || !isMounted() || !answer)
        co_return;
    // The answer is a map here, not a bare activity. If it is something else, toMap() gives an
    // empty map, the value is invalid, and the type check below drops it.
    const QVariant returned = answer->toMap().value(QStringLiteral("activity"));
    if (returned.metaType() != QMetaType::fromType<Activity>())
        co_return;
    // The whole list is replaced, so an empty one clears the schedule.
    change(template_.copyWith({ .calendars = returned.value<Activity>().fields().calendars }));
}

// The result is true after a save or a removal, false for cancel, and empty when another editor
// takes over.
void TemplateDialog::finish(std::optional<bool> result)
{
    if (closed_)
        return;
    // Set before the signal, so that a slot calling back into finish(), or the destructor later,
    // does not emit a second time.
    closed_ = true;
    Q_EMIT closedWith(result);
    // Closing comes last and passes the same result on; an empty one stays empty and does not turn
    // into false.
    BlurredPopup::close(this, result ? std::optional<QVariant>(QVariant(*result)) : std::nullopt);
}

} // namespace zentavo

#include "moc_template_dialog.cpp"
