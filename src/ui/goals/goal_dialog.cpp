/*
 * Builds the popup form that creates or edits one goal and carries saving, deletion and the
 * picture choice through to the services. given_ keeps the goal as it was handed in, while goal_
 * is the working copy: each field's callback makes a changed copy of it and passes that to
 * change(), which stores it and updates the localisation markers. The hub's streams supply the
 * avatars for the child selector and the goals for the unique-name check. Saving runs
 * isValidForm() first, then writes the goal and closes the popup with true; cancelling closes it
 * with false. The widgets must be built before the refresh methods and stream listeners run, as
 * these write to them.
 */
#include "ui/goals/goal_dialog.h"

#include "foundation/confirmation_message.h"
#include "foundation/confirmation_title.h"
#include "foundation/dialog_title.h"
#include "foundation/error_messages.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/string_extensions.h"
#include "foundation/toast_sink.h"
#include "foundation/typed_number.h"
#include "foundation/validators.h"
#include "hub/global_data_holder.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/goal_service.h"
#include "services/image_gallery_service.h"
#include "services/learning_cards_service.h"
#include "services/stemmer_service.h"
#include "ui/goals/goals_services.h"
#include "widgets/activity/reward_glyph.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/dialogs/basic_dialog_head.h"
#include "widgets/dialogs/image_picker_dialog.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/fields/checkbox_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/localisation_key_field.h"
#include "widgets/fields/markdown_form_field_new.h"
#include "widgets/fields/multi_dropdown_field.h"
#include "widgets/images/activity_image_widget_new.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

namespace {
const QString goalPage = QStringLiteral("page_goal");
// A fixed square, so that swapping the picture block for a new one does not move the rest of the
// row.
constexpr int goalPictureSide = 120;
// Used for the glyph and for the width of the cost field's prefix; the two have to stay equal.
constexpr int goalGemSize = 20;
constexpr int goalDialogWidth = 600;
// The form's least height before it scrolls: the picture, the two editors at rest and the cost.
constexpr int goalBodyMinimumHeight = 420;
constexpr char32_t goalRemoveGlyph = 0xe15b;

// Resolves a page and key to the text shown on screen. goalKeyId() below takes the same pair but
// returns the key itself.
QString goalText(const QString& page, const char* key)
{
    return LocKey(page, QString::fromLatin1(key)).text();
}

// For ids rather than display: the joined key names form fields and the all-children entry, so it
// must not be replaced by the translated text.
QString goalKeyId(const QString& page, const char* key)
{
    return LocKey(page, QString::fromLatin1(key)).joinedKey();
}

// A made-up avatar that heads the child selector. It stands for no person: the selector's
// callbacks recognise it by allChildrenId() and keep that id out of the goal's linked avatars.
Avatar allChildrenEntry()
{
    Avatar::Fields fields;
    fields.userType = UserType::CHILD;
    fields.name = goalText(QStringLiteral("page_activity"), "all_children");
    return Avatar(GoalDialog::allChildrenId(), fields);
}

// Keeps the order of the incoming list; an empty list, or one of admins alone, gives an empty
// result.
QList<Avatar> nonAdmins(const QList<Avatar>& avatars)
{
    QList<Avatar> children;
    for (const Avatar& avatar : avatars) {
        if (!avatar.isAdmin())
            children.append(avatar);
    }
    return children;
}
} // namespace

// goal_ is computed from given_, and members are initialised in the order the class declares them,
// so given_ has to be declared before goal_. superAdmin_ is read once: a later change of that role
// does not alter a dialog that is already open. In the body, scrolledBody() must come before the
// refresh calls and the listeners, because it creates the widgets they use.
GoalDialog::GoalDialog(const GoalsServices& services, std::optional<Goal> goal, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , given_(goal.value_or(emptyGoal()))
    // Passed through the record's rules once: a stored text equal to its default reads "".
    , goal_(given_.copyWith({}))
    , superAdmin_(services.holder.isSuperAdmin().currentValue().value_or(false))
{
    setObjectName(QStringLiteral("GoalDialog"));
    // Wide enough for the picture beside the name and description editors.
    setMinimumWidth(goalDialogWidth);
    QList<DialogRightAction> actions;
    if (!isNew()) {
        // The tap handler cannot wait for the coroutine, so the task gets an empty continuation
        // and finishes on its own.
        actions.append(DialogRightAction {
            .icon = KitIcons::icon(KitIcons::Kind::Delete, KitPalette::color(KitPalette::errorRed)),
            .role = DialogRightAction::IconRole::Delete,
            .label = goalText(QStringLiteral("global"), "delete"),
            .onTap = [this] { onDeleteGoal().then([] {}); },
        });
    } else if (s_.hub.streams().selectedAccount.currentValue()
        && LearningCardsService::getCardById(learningCardId)) {
        // Offered for a new goal only, and only if an account is selected and the card is found.
        // Both are checked once, while the dialog is built.
        actions.append(DialogRightAction {
            .icon = MaterialIconFont::icon(MaterialGlyph::school, KitPalette::label()),
            .role = DialogRightAction::IconRole::School,
            .label = goalText(QStringLiteral("parent_learning_cards"), "0_25"),
            .onTap = [this] { openLearningCard().then([] {}); },
        });
    }
    // The popup's result tells the opener what happened: false for a cancel, true after a save or
    // a confirmed deletion.
    frame_ = new BasicDialogHead(BasicDialogHead::Params {
        .title = isNew() ? DialogTitle::GOAL_ADD() : DialogTitle::GOAL_EDIT(),
        .child = scrolledBody(),
        .onSave = [this] { return onPressedSaveGoal(); },
        .onCancel = [this] { BlurredPopup::close(this, QVariant(false)); },
        .id = QStringLiteral("tid_goal_dialog"),
        .rightActions = actions,
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
    refreshMarkers();
    // Writes to the amount label and both stepper buttons without a null check, so the body has to
    // exist by now.
    refreshAmount();
    HubStreams& streams = s_.hub.streams();
    // A stream without a value counts as an empty list; the selector then offers the all-children
    // entry alone.
    streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& avatars) {
        setAvatars(avatars.value_or(QList<Avatar> {}));
    });
    // Kept only for the name check in isValidForm(). While no list has arrived goals_ is empty and
    // no name can clash.
    streams.listOfGoals.listen(
        this, [this](const std::optional<QList<Goal>>& goals) { goals_ = goals.value_or(QList<Goal> {}); });
}

// The hub's listeners were registered with this dialog as their context: they go with it.
GoalDialog::~GoalDialog() = default;

// The missing id marks the goal as not yet stored; onPressedSaveGoal() picks its "created" message
// by it. One redemption is the amount the stepper starts from.
Goal GoalDialog::emptyGoal()
{
    Goal::Fields fields;
    fields.cost = 0;
    fields.maxRedemptions = 1;
    return Goal(std::nullopt, fields);
}

// The single source of the entry's id. The entry itself, the row builder and both selection
// callbacks compare against it, so they cannot drift apart.
QString GoalDialog::allChildrenId()
{
    return goalKeyId(QStringLiteral("page_activity"), "all_children");
}

QWidget* GoalDialog::scrolledBody()
{
    // The frame caps the content's height: the form scrolls within it rather than squeezing
    // its fields, as an open name editor with its toolbar or an error line makes it taller.
    QWidget* body = buildBody();
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("goal_dialog_scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // setWidget() hands the body to the scroll area and turns its background filling on, so
    // switching that off has to come afterwards.
    scroll->setWidget(body);
    // The dialog's white shows through: a scroll area fills its content with the window's grey.
    body->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    // A short form is not stretched and a tall one does not force the dialog open: a body wanting
    // 380 gives a minimum of 380, one wanting 700 gives 420 and scrolls.
    scroll->setMinimumHeight(std::min(body->sizeHint().height(), goalBodyMinimumHeight));
    return scroll;
}

// Creates the widgets from goal_ as it stands and keeps pointers to those that change later. The
// fields write back through change(); text that code puts into an editor is bracketed by
// settingText_ so that it is not taken for typing.
QWidget* GoalDialog::buildBody()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(12);
    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    // The holder keeps the picture's place in the row, so picture_ can be replaced inside it
    // without touching the outer layout.
    pictureHolder_ = new QWidget;
    auto* pictureRow = new QHBoxLayout(pictureHolder_);
    pictureRow->setContentsMargins(0, 0, 0, 0);
    picture_ = pictureBlock();
    pictureRow->addWidget(picture_);
    top->addWidget(pictureHolder_, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    if (superAdmin_) {
        texts->addWidget(new LocalisationKeyField(LocalisationKeyField::Params {
            .labelPage = QStringLiteral("super_admin"),
            .labelKey = QStringLiteral("localisation_name"),
            .value = goal_.fields().localizedName,
            .onChanged =
                [this](const QString& key) {
                    // goal_ has to take the new key first, since the name put into the editor on
                    // the following lines is read back from it.
                    change(goal_.copyWith({ .localizedName = key }));
                    settingText_ = true;
                    name_->controller()->setText(goal_.displayName());
                    settingText_ = false;
                },
        }));
    }
    auto* nameRow = new QHBoxLayout;
    nameMarker_ = LocalisationKeyField::marker();
    nameMarker_->setObjectName(QStringLiteral("tid_name_from_localisation"));
    nameRow->addWidget(nameMarker_, 0, Qt::AlignTop);
    // One line more than the name has line breaks, but never under two: an empty name gives 2, a
    // name with two breaks gives 3. It is worked out once and does not follow later typing.
    const int nameLines = std::max(2, int(goal_.displayName().count(QLatin1Char('\n'))) + 1);
    name_ = new MarkdownFormFieldNew(MarkdownFormFieldNew::Params {
        .id = goalKeyId(goalPage, "goal_name_title"),
        .label = goalText(goalPage, "goal_name_title"),
        .initialValue = goal_.displayName(),
        .onChanged =
            [this](const QString& typed) {
                // Set while code fills the editor. Without this check a localised default would be
                // stored as a name the user typed, and would then override the localisation.
                if (settingText_)
                    return;
                // Typing withdraws the complaint of the last save attempt; the name is not judged
                // again until the next one.
                nameError_.reset();
                name_->setErrorText(std::nullopt);
                change(goal_.copyWith({ .name = typed }));
                // The second condition avoids a pointless reset: if the name is cleared and there
                // is no default, both texts are empty and the editor is left alone.
                if (typed.trimmed().isEmpty() && typed != goal_.displayName()) {
                    // A cleared name shows the localised default again, when there is one.
                    settingText_ = true;
                    name_->controller()->setText(goal_.displayName());
                    settingText_ = false;
                }
            },
        .onEditingDone = [this](const QString& text) { findMatchedPicture(text).then([] {}); },
        .maxLines = nameLines,
    });
    nameRow->addWidget(name_, 1);
    texts->addLayout(nameRow);

    if (superAdmin_) {
        texts->addWidget(new LocalisationKeyField(LocalisationKeyField::Params {
            .labelPage = QStringLiteral("super_admin"),
            .labelKey = QStringLiteral("localisation_description"),
            .value = goal_.fields().localizedDescription,
            .onChanged =
                [this](const QString& key) {
                    // Works as for the name key: store first, then show the description that
                    // results, guarded against being read as typing.
                    change(goal_.copyWith({ .localizedDescription = key }));
                    settingText_ = true;
                    description_->controller()->setText(goal_.displayDescription());
                    settingText_ = false;
                },
        }));
    }
    auto* descriptionRow = new QHBoxLayout;
    descriptionMarker_ = LocalisationKeyField::marker();
    descriptionMarker_->setObjectName(QStringLiteral("tid_description_from_localisation"));
    descriptionRow->addWidget(descriptionMarker_, 0, Qt::AlignTop);
    description_ = new MarkdownFormFieldNew(MarkdownFormFieldNew::Params {
        .id = goalKeyId(goalPage, "goal_description"),
        .label = goalText(goalPage, "goal_description"),
        .initialValue = goal_.displayDescription(),
        .onChanged =
            [this](const QString& typed) {
                if (settingText_)
                    return;
                change(goal_.copyWith({ .description = typed }));
                // A description of blanks alone counts as cleared, and the editor goes back to
                // whatever text the goal now displays.
                if (typed.trimmed().isEmpty() && typed != goal_.displayDescription()) {
                    settingText_ = true;
                    description_->controller()->setText(goal_.displayDescription());
                    settingText_ = false;
                }
            },
        .minLines = 3,
    });
    descriptionRow->addWidget(description_, 1);
    texts->addLayout(descriptionRow);
    top->addLayout(texts, 1);
    column->addLayout(top);

    childrenHolder_ = new QWidget;
    auto* childrenRow = new QVBoxLayout(childrenHolder_);
    childrenRow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(childrenHolder_);
    // Needs childrenHolder_ and its layout. No avatars are known yet, so this first selector is
    // replaced once the stream delivers them.
    refreshChildren();

    cost_ = new InputField(InputField::Params {
        .id = goalKeyId(goalPage, "goal_cost"),
        .label = goalText(goalPage, "goal_cost"),
        .value = QString::number(goal_.cost()),
        .onChanged =
            [this](const QString& typed) {
                const std::optional<qint64> cost = TypedNumber::whole(typed);
                // A negative cost is refused by the record: the last accepted one stays, and the
                // field's own check reports it, as it reports a text that is no whole number.
                if (cost && *cost < 0)
                    return;
                // When the text yields no number, goal_ carries 0 in the meantime. That 0 is not
                // saved, because isValidForm() has the field check the text itself.
                change(goal_.copyWith({ .cost = cost.value_or(0) }));
            },
        .keyboardType = InputField::KeyboardType::number,
        .validator = Validators::compose({
            Validators::required(ErrorMessages::REQUIRED()),
            Validators::max(double(costMaximum),
                StringExtensions::inject(
                    goalText(QStringLiteral("global"), "error_message_max_limit"), costMaximum)),
            Validators::min(double(costMinimum),
                StringExtensions::inject(
                    goalText(QStringLiteral("global"), "error_message_min_limit"), costMinimum)),
            // Whole gems: a decimal fraction within the bounds is refused, not taken as 0 or 25.
            Validators::wholeNumber(ErrorMessages::INTEGER()),
        }),
        .shakeOnError = true,
        // Whole gems only, checked on save: nothing typed is dropped ("2.5" is refused, not 25).
        .maxLength = 8,
        .prefixIcon
        = new RewardGlyph(RewardGlyph::Kind::gem, KitPalette::color(KitPalette::brandBlue), goalGemSize),
        .prefixWidth = goalGemSize,
    });
    column->addWidget(cost_);
    column->addWidget(amountBlock());
    column->addStretch(1);
    return body;
}

// Draws whatever picture goal_ holds at the time of the call, so callers that replace picture_
// must change goal_ first. The edit action holds a guarded pointer and does nothing once the
// dialog is gone.
QWidget* GoalDialog::pictureBlock()
{
    QPointer<GoalDialog> self(this);
    auto* picture = new ActivityImageWidgetNew(ActivityImageWidgetNew::Params {
        .image = goal_.fields().img,
        .art = PlaceholderArt::Kind::goal,
        .borderRadius = 16,
        .action
        = std::make_pair(MaterialIconFont::icon(MaterialGlyph::edit, KitPalette::color(KitPalette::white)),
            std::function<void()>([self] {
                if (self)
                    self->onEditPicture().then([] {});
            })),
    });
    picture->setObjectName(QStringLiteral("tid_goal_picture"));
    picture->setFixedSize(goalPictureSide, goalPictureSide);
    return picture;
}

// Makes a new selector from avatars_ and goal_ and puts it in the old one's place. The choice
// survives because it lives in goal_ as ids, and a pending error survives because it is passed on
// from assignError_. The new field captures its own copy of the children, which matches the items
// it shows.
void GoalDialog::refreshChildren()
{
    const QList<Avatar> children = nonAdmins(avatars_);
    QList<Avatar> items { allChildrenEntry() };
    items.append(children);
    QList<Avatar> selected;
    // Linked ids that match no known avatar are not shown, for instance before the list arrives.
    // They stay in goal_ until the user changes the selection, which replaces the whole list of
    // ids.
    for (const Avatar& avatar : avatars_) {
        if (goal_.fields().linkedAvatars.contains(avatar.id()))
            selected.append(avatar);
    }
    const QString entryId = allChildrenId();
    auto* field = new MultiDropdownField<Avatar>(MultiDropdownField<Avatar>::Params {
        .id = goalKeyId(QStringLiteral("global"), "visibility"),
        .label = goalText(QStringLiteral("global"), "visibility"),
        .prefixIcon = MaterialIconFont::label(MaterialGlyph::person, KitPalette::label(), 20),
        .items = items,
        .selectedItems = selected,
        .itemLabel = [](const Avatar& avatar) { return avatar.name(); },
        .selectedItemBuilder = [](const Avatar& avatar) -> QWidget* {
            auto* chip = new QWidget;
            auto* row = new QHBoxLayout(chip);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(4);
            row->addWidget(
                new AvatarImageWidgetNew(AvatarImageWidgetNew::Params { .avatar = avatar, .size = 16 }));
            row->addWidget(new PlainLabel(avatar.name()));
            return chip;
        },
        .listItemBuilder = [entryId](const Avatar& avatar, bool isSelected) -> QWidget* {
            auto* line = new QWidget;
            auto* row = new QHBoxLayout(line);
            row->setContentsMargins(8, 4, 8, 4);
            // The entry is a command rather than a child, so its row has neither a tick nor a
            // picture.
            if (avatar.id() == entryId) {
                line->setObjectName(QStringLiteral("tid_assign_to_all_children"));
                row->addWidget(new PlainLabel(avatar.name()), 1);
                return line;
            }
            // The kit's tick, drawn for the row's state; the row takes the click.
            auto* tick = new CheckboxField(CheckboxField::Params { .value = isSelected });
            // Otherwise the tick would swallow the click and the row would not be chosen.
            tick->setAttribute(Qt::WA_TransparentForMouseEvents);
            row->addWidget(tick);
            row->addWidget(
                new AvatarImageWidgetNew(AvatarImageWidgetNew::Params { .avatar = avatar, .size = 24 }));
            row->addWidget(new PlainLabel(avatar.name()), 1);
            line->setObjectName(QStringLiteral("tid_assign_to_") + avatar.name());
            return line;
        },
        .adjustSelection = [children, entryId](const QList<Avatar>&,
                               const QList<Avatar>& next) -> std::optional<QList<Avatar>> {
            // The entry selects every child and is not kept itself.
            if (std::any_of(
                    next.cbegin(), next.cend(), [&entryId](const Avatar& a) { return a.id() == entryId; }))
                return children;
            // Reached when the entry is not among the chosen. With children Ann and Ben, choosing
            // the entry while Ann is ticked gives Ann and the entry as the next selection, and the
            // return above turns that into Ann and Ben.
            return std::nullopt;
        },
        .onChanged =
            [this](const QList<Avatar>& chosen) {
                QStringList ids;
                for (const Avatar& avatar : chosen) {
                    // The entry's id is filtered out here as well, so that it cannot end up among
                    // the goal's linked avatars.
                    if (avatar.id() != allChildrenId())
                        ids.append(avatar.id());
                }
                assignError_.reset();
                // Null until the first selector has been assigned at the end of this method.
                if (children_)
                    children_->setErrorText(std::nullopt);
                change(goal_.copyWith({ .linkedAvatars = ids }));
            },
        .errorText = assignError_,
    });
    QLayout* layout = childrenHolder_->layout();
    if (children_) {
        layout->removeWidget(children_);
        // Deletion waits for the event loop, so the old selector is hidden at once to keep the two
        // from showing together.
        children_->hide();
        children_->deleteLater();
    }
    children_ = field;
    layout->addWidget(children_);
}

// The stepper changes maxRedemptions by one and keeps it from 0 to amountMaximum. Each press
// stores the value first and then calls refreshAmount(), which reads it back for the label and the
// buttons.
QWidget* GoalDialog::amountBlock()
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* heading = new PlainLabel(goalText(goalPage, "amount"));
    KitTextStyle::boldFace(16, KitPalette::color(KitPalette::darkText)).applyTo(heading);
    column->addWidget(heading);
    auto* stepper = new QHBoxLayout;
    minus_ = new ZtIconButton(ZtIconButton::Params {
        .variant = ZtIconButton::Variant::filled,
        .icon = MaterialIconFont::icon(goalRemoveGlyph, KitPalette::color(KitPalette::white)),
        .onPressed =
            [this] {
                // The limit is checked here too, so the range does not depend on the button having
                // been disabled in time. From 1 a press gives 0, and refreshAmount() then disables
                // this button.
                if (goal_.fields().maxRedemptions > 0)
                    change(goal_.copyWith({ .maxRedemptions = goal_.fields().maxRedemptions - 1 }));
                refreshAmount();
            },
        .id = QStringLiteral("tid_goal_amount_minus"),
    });
    minus_->setObjectName(QStringLiteral("tid_goal_amount_minus"));
    amount_ = new PlainLabel;
    amount_->setObjectName(QStringLiteral("tid_goal_amount"));
    amount_->setAlignment(Qt::AlignCenter);
    // Leaves room for more digits, so the plus button does not shift while the number grows.
    amount_->setMinimumWidth(48);
    KitTextStyle::boldFace(18, KitPalette::color(KitPalette::darkText)).applyTo(amount_);
    plus_ = new ZtIconButton(ZtIconButton::Params {
        .variant = ZtIconButton::Variant::filled,
        .icon = MaterialIconFont::icon(MaterialGlyph::add, KitPalette::color(KitPalette::white)),
        .onPressed =
            [this] {
                if (goal_.fields().maxRedemptions < amountMaximum)
                    change(goal_.copyWith({ .maxRedemptions = goal_.fields().maxRedemptions + 1 }));
                refreshAmount();
            },
        .id = QStringLiteral("tid_goal_amount_plus"),
    });
    plus_->setObjectName(QStringLiteral("tid_goal_amount_plus"));
    stepper->addWidget(minus_);
    stepper->addWidget(amount_);
    stepper->addWidget(plus_);
    stepper->addStretch(1);
    column->addLayout(stepper);
    auto* note = new RoundedBox(KitPalette::withAlpha(KitPalette::brandBlue, 0.1), std::nullopt, 8);
    note->setObjectName(QStringLiteral("goal_amount_note"));
    auto* noteRow = new QHBoxLayout(note);
    noteRow->setContentsMargins(12, 8, 12, 8);
    auto* noteText = new PlainLabel(goalText(goalPage, "goal_amount_description"));
    noteText->setWordWrap(true);
    KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)).applyTo(noteText);
    noteRow->addWidget(noteText);
    column->addWidget(note);
    return block;
}

// The one way an edit reaches goal_ after construction. Only the markers are refreshed; a caller
// that changes the amount or the picture has to redraw that part itself.
void GoalDialog::change(const Goal& goal)
{
    goal_ = goal;
    refreshMarkers();
}

// Stores the list before the rebuild, which reads it from avatars_.
void GoalDialog::setAvatars(const QList<Avatar>& avatars)
{
    avatars_ = avatars;
    // The selector is made anew: its own selection is not replaced from outside.
    refreshChildren();
}

void GoalDialog::refreshAmount()
{
    const qint64 amount = goal_.fields().maxRedemptions;
    amount_->setText(QString::number(amount));
    // Both buttons follow the stored amount: at 0 only plus works, at amountMaximum only minus.
    minus_->setEnabled(amount > 0);
    plus_->setEnabled(amount < amountMaximum);
}

// A marker tells a super admin that the text shown comes from a localisation key: it needs a key
// and no text of the goal's own. A description of blanks with a key set still shows its marker;
// typing a real word hides it. The null checks cover calls made before the form is built.
void GoalDialog::refreshMarkers()
{
    if (nameMarker_)
        nameMarker_->setVisible(
            superAdmin_ && !goal_.isNameOverridden() && !goal_.fields().localizedName.trimmed().isEmpty());
    if (descriptionMarker_)
        descriptionMarker_->setVisible(superAdmin_ && goal_.fields().description.trimmed().isEmpty()
            && !goal_.fields().localizedDescription.trimmed().isEmpty());
}

// Checks the name, then the chosen children, then the cost, and stops at the first failure, so one
// new error appears per attempt. The unique-name check sees only the goals the hub has delivered
// so far.
bool GoalDialog::isValidForm()
{
    // Each attempt runs every check again from the first.
    nameError_.reset();
    name_->setErrorText(std::nullopt);
    // Takes the displayed name, so a localised default is enough and nothing need be typed; a name
    // of blanks counts as empty.
    const QString name = goal_.displayName().trimmed();
    if (name.isEmpty()) {
        nameError_ = goalText(goalPage, "error_enter_goal_name");
    } else if (std::any_of(goals_.cbegin(), goals_.cend(), [this](const Goal& other) {
                   return other.id() != given_.id() && other.displayName() == goal_.displayName();
               })) {
        // The goal's own stored entry is skipped by its id, so saving it under an unchanged name
        // is no clash. A new goal has no id and is compared with all stored ones.
        nameError_ = goalText(goalPage, "error_goal_name_not_unique");
    }
    if (nameError_) {
        name_->setErrorText(nameError_);
        return false;
    }
    if (goal_.fields().linkedAvatars.isEmpty()) {
        // The cost is not looked at until a child is chosen.
        assignError_ = goalText(goalPage, "error_assign_user");
        children_->setErrorText(assignError_);
        return false;
    }
    if (!cost_->validate())
        return false;
    cost_->save();
    return true;
}

// Suggests a gallery picture for a goal that has none, once editing of the name ends. The text is
// taken by value because the coroutine may still need it after the caller's string is gone.
QCoro::Task<void> GoalDialog::findMatchedPicture(QString text)
{
    // An existing picture is never replaced.
    if (goal_.fields().img && !goal_.fields().img->isEmpty())
        co_return;
    QPointer<GoalDialog> self(this);
    const std::optional<ImageGalleryPicture> best = co_await s_.gallery.findBestMatch(s_.stemmer.stem(text));
    // The search takes time: the dialog may have closed or a picture may have been chosen
    // meanwhile, so the first check is repeated before anything is set.
    if (!self || !best || (goal_.fields().img && !goal_.fields().img->isEmpty()))
        co_return;
    const QString url = best->url();
    change(goal_.copyWith({ .img = [url] { return std::optional<QString>(url); } }));
    QWidget* old = picture_;
    picture_ = pictureBlock();
    pictureHolder_->layout()->replaceWidget(old, picture_);
    old->deleteLater();
}

// The outcome is a success on every path, even for a refused form or a failed write. Those have
// already been reported by a field error or a toast, and the dialog closes only through the
// explicit call near the end.
QCoro::Task<Outcome<void>> GoalDialog::onPressedSaveGoal()
{
    if (!isValidForm())
        co_return Outcome<void>::success();
    QPointer<GoalDialog> self(this);
    // A copy, so that typing during the write changes neither the success message nor the goal
    // that is announced.
    const Goal goal = goal_;
    const Outcome<void> written = co_await s_.goals.update(goal);
    if (!written.ok()) {
        // The dialog stays open with what was typed.
        s_.log.warnN(QStringLiteral("Saving a goal failed: ") + written.error().toString());
        ToastSink::show(written.error().message(), ToastType::ERROR);
        co_return Outcome<void>::success();
    }
    // Shown before the check on the dialog, as the toast is wanted even if the dialog was closed
    // during the write.
    ToastSink::show(goalText(goalPage, goal.id() ? "goal_updated_successfully" : "goal_created_successfully"),
        ToastType::SUCCESS);
    if (!self)
        co_return Outcome<void>::success();
    // Carries the goal as it was sent, so a newly created one still has no id here.
    Q_EMIT saved(goal);
    BlurredPopup::close(this, QVariant(true));
    co_return Outcome<void>::success();
}

// Asks for confirmation in a second popup, whose submit handler does the removal. That handler
// captures the services and the id instead of the dialog, and this method then closes the dialog
// only on a positive answer.
QCoro::Task<void> GoalDialog::onDeleteGoal()
{
    QPointer<GoalDialog> self(this);
    GoalService* goals = &s_.goals;
    LogService* log = &s_.log;
    const QString id = given_.id().value_or(QString());
    auto* confirm = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = ConfirmationTitle::GOAL(),
        .message = ConfirmationMessage::GOAL(),
        .submitType = ConfirmDialogSubmitType::DELETE,
        .onSubmit = [goals, log, id]() -> QCoro::Task<Outcome<void>> {
            const Outcome<void> removed = co_await goals->remove(id);
            if (!removed.ok()) {
                // The confirmation stays open: nothing was removed.
                log->warnN(QStringLiteral("Deleting a goal failed: ") + removed.error().toString());
                ToastSink::show(removed.error().message(), ToastType::ERROR);
                co_return removed;
            }
            ToastSink::show(goalText(goalPage, "goal_removed"), ToastType::SUCCESS);
            co_return Outcome<void>::success();
        },
    });
    confirm->setProperty("noticeId", QStringLiteral("delete_goal_confirm"));
    const std::optional<QVariant> answer = co_await WidgetExtension::showInPopup(this, confirm);
    // No answer and a false one both leave the goal dialog open.
    if (self && answer && answer->toBool())
        BlurredPopup::close(this, QVariant(true));
}

// Does nothing when no picker was supplied.
QCoro::Task<void> GoalDialog::onEditPicture()
{
    if (!s_.picker)
        co_return;
    QPointer<GoalDialog> self(this);
    const ImagePickerDialog::Result answer
        = co_await ImagePickerDialog::showPicker(this, s_.picker(goal_.fields().img, goal_.displayName()));
    // Closed without a choice: the picture stays.
    if (!self || !answer)
        co_return;
    // The answer has two layers. An empty outer one, handled above, means no choice was made; an
    // inner one that is missing or blank removes the picture; any other text becomes the new
    // picture.
    const std::optional<QString> image
        = answer->has_value() && !(*answer)->isEmpty() ? *answer : std::nullopt;
    // img is passed as a function, so it can yield "no picture" and thereby clear the field.
    change(goal_.copyWith({ .img = [image] { return image; } }));
    QWidget* old = picture_;
    picture_ = pictureBlock();
    pictureHolder_->layout()->replaceWidget(old, picture_);
    old->deleteLater();
}

// Shows the card that the constructor looked up, from its first step, in a popup over this dialog.
// Nothing of the dialog is used after the wait, so no guarded pointer is needed.
QCoro::Task<void> GoalDialog::openLearningCard()
{
    const QVariantMap arguments { { QStringLiteral("cardId"), learningCardId },
        { QStringLiteral("status"), QStringLiteral("ACTIVE") }, { QStringLiteral("startStep"), 0 } };
    const QString view = QStringLiteral("StepsWidget");
    co_await ScreenOpeners::shared().openView(this, view, arguments, ScreenOpeners::Presentation::popup);
}

} // namespace zentavo

#include "moc_goal_dialog.cpp"
