/*
 * Shows a search field over a stack of loading, empty and list pages, filled from the hub's
 * streams. postInit() registers one listener for avatars and one for templates; each callback
 * stores its data and calls filter(), so they may arrive in either order. filter() hands the
 * viewer, recent use and templates to the proxy and asks for a rebuild, in which build() picks the
 * page. A tapped card or the add button makes an unsaved Activity and passes it to openEditor(),
 * which ends in finish(). The flags filtered_, editing_ and closed_ mark a ready list, an open
 * editor and a finished dialog.
 */
#include "ui/activities/dialogs/create_activity_dialog.h"

#include "foundation/custom_date_range.h"
#include "foundation/date_selection_type.h"
#include "foundation/id_maker.h"
#include "foundation/image_file_name.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "hub/selected_dependencies_service.h"
#include "services/activity_service.h"
#include "ui/activities/activity_dialogs_services.h"
#include "ui/activities/activity_editor_services.h"
#include "ui/activities/dialogs/activity_dialog.h"
#include "ui/activities/dialogs/activity_dialog_head.h"
#include "ui/activities/dialogs/activity_templates_model.h"
#include "widgets/activity/general_template_card.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/fields/input_field.h"
#include "widgets/images/image_u.h"
#include "widgets/layout/lazy_card_grid.h"
#include "widgets/layout/painted_ground.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zentavo {

namespace {

const QString newActivityPage = QStringLiteral("page_activity");
constexpr int newActivityCardHeight = 112;
constexpr char32_t newActivitySearchGlyph = 0xe8b6;
// Limits more than the search: blankActivity() takes its name from the same field.
constexpr int newActivitySearchLength = 40;

QString newActivityText(const QString& page, const char* key)
{
    return LocKey(page, QString::fromLatin1(key)).text();
}

// Widget ids come from the page and key, not from the text shown to the user.
QString newActivityKeyId(const QString& page, const char* key)
{
    return LocKey(page, QString::fromLatin1(key)).joinedKey();
}

} // namespace

// The proxy keeps working on *model_, so model_ has to stay declared before proxy_: members are
// built in declaration order and destroyed in reverse. No data is read here; the loading page,
// being the first one added, shows until filter() has run.
CreateActivityDialog::CreateActivityDialog(
    const ActivityEditorServices& services, std::optional<QString> avatarId, QWidget* parent)
    : BaseState(&services.dialogs.holder, parent)
    , s_(services)
    , avatarId_(std::move(avatarId))
    , model_(std::make_unique<ActivityTemplatesModel>())
    , proxy_(std::make_unique<ActivityTemplatesProxy>(*model_))
{
    setObjectName(QStringLiteral("CreateActivityDialog"));
    PaintedGround::under(this, KitPalette::color(KitPalette::captionTop), 16);
    setFixedWidth(560);
    setMinimumHeight(520);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 12, 20, 16);
    column->setSpacing(12);
    ActivityDialogHead::addTo(column, newActivityText(newActivityPage, "add_activity_new"),
        QStringLiteral("create_activity_dialog_close"), [this] { finish(); });
    search_ = new InputField(InputField::Params {
        .id = newActivityKeyId(QStringLiteral("global"), "search"),
        .hint = newActivityText(QStringLiteral("global"), "search"),
        .onChanged =
            [this](const QString& text) {
                // The proxy narrows the rows, but the choice between the empty and list pages and
                // the caption of the add button are made in build(), hence the rebuild.
                proxy_->setSearch(text);
                updState();
            },
        .maxLength = newActivitySearchLength,
        .prefixIcon
        = MaterialIconFont::label(newActivitySearchGlyph, KitPalette::color(KitPalette::mutedGrey), 20),
    });
    column->addWidget(search_);
    // build() selects pages by index, so the order of the addWidget calls matters: 0 is loading, 1
    // is empty, 2 is the list.
    stack_ = new QStackedWidget;
    auto* loading = new QWidget;
    loading->setObjectName(QStringLiteral("create_activity_dialog_loading"));
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(ImageU::mediumBlueSpinner(), 0, Qt::AlignCenter);
    loadingColumn->addStretch(1);
    stack_->addWidget(loading);
    auto* empty = new QWidget;
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(
        ImageU::asset(ImageFileName::getSVG(QStringLiteral("child_style/no_data_icon.svg")),
            ImageOptions { .height = 96, .width = 96 }),
        0, Qt::AlignCenter);
    auto* nothing = new PlainLabel(newActivityText(newActivityPage, "nothing_found"));
    nothing->setObjectName(newActivityKeyId(newActivityPage, "nothing_found"));
    KitTextStyle::boldFace(18, KitPalette::color(KitPalette::darkText)).applyTo(nothing);
    emptyColumn->addWidget(nothing, 0, Qt::AlignCenter);
    emptyColumn->addStretch(1);
    stack_->addWidget(empty);
    list_ = new LazyCardGrid(*proxy_,
        LazyCardGrid::Layout {
            .columns = 1, .spacing = 8, .rowHeight = [](int) { return newActivityCardHeight; } },
        [this](int cell, int width) { return templateCard(cell, width); });
    list_->setObjectName(QStringLiteral("tid_activity_dialog_template_list"));
    stack_->addWidget(list_);
    column->addWidget(stack_, 1);
    addButton_ = new ProgressButton(ProgressButton::Params {
        .id = QStringLiteral("tid_add_new_activity_dialog_card"),
        .onPressedAsync = [this] { return onPressedAddNewActivity(); },
        .styles = ButtonStyles::PRIMARY_OUTLINED(),
        .text = newActivityText(newActivityPage, "add_activity_new"),
        .icon = MaterialIconFont::icon(MaterialGlyph::add, KitPalette::color(KitPalette::brandBlue)),
    });
    addButton_->setObjectName(QStringLiteral("tid_add_new_activity_dialog_card"));
    column->addWidget(addButton_);
}

CreateActivityDialog::~CreateActivityDialog()
{
    dispose();
}

std::unique_ptr<CreateActivityDialog> CreateActivityDialog::makeNamed(
    const ActivityEditorServices& services, const QVariantMap& arguments)
{
    // A missing key gives an invalid QVariant and so an empty string, which is turned into
    // nullopt. An empty id must not get through as a real one, since filter() would then wait for
    // a child with that id.
    const QString avatarId = arguments.value(QStringLiteral("avatarId")).toString();
    return std::make_unique<CreateActivityDialog>(
        services, avatarId.isEmpty() ? std::nullopt : std::optional<QString>(avatarId));
}

// Runs from the destructor too, so it may be called twice. listening_ guards the handles: they
// mean something only after postInit(), and they are removed once.
void CreateActivityDialog::dispose()
{
    if (listening_) {
        HubStreams& streams = s_.dialogs.hub.streams();
        streams.listOfAvatars.removeOneTimeListener(avatarsListener_);
        streams.listOfActivityTemplates.removeOneTimeListener(templatesListener_);
        listening_ = false;
    }
    recentSubscription_.cancel();
    BaseState::dispose();
}

QCoro::Task<void> CreateActivityDialog::postInit()
{
    HubStreams& streams = s_.dialogs.hub.streams();
    listening_ = true;
    avatarsListener_
        = streams.listOfAvatars.oneTimeListen(this, [this](const std::optional<QList<Avatar>>& avatars) {
              // A stream without a value counts as an empty list. For the templates this matters:
              // templates_ is then set, so filter() goes ahead instead of leaving the loading page
              // up.
              setListOfAvatars(avatars.value_or(QList<Avatar> {}));
          });
    templatesListener_ = streams.listOfActivityTemplates.oneTimeListen(
        this, [this](const std::optional<QList<ActivityTemplate>>& templates) {
            setListOfActivityTemplates(templates.value_or(QList<ActivityTemplate> {}));
        });
    co_return;
}

// Resolves two different people from one list: currentAvatar_ is the selected user, who becomes
// the creator of new activities, and target_ is the child the dialog was opened for. Either stays
// empty if its id is not in the list.
void CreateActivityDialog::setListOfAvatars(const QList<Avatar>& avatars)
{
    avatars_ = avatars;
    const std::optional<Avatar> selected = s_.dialogs.hub.streams().selectedAvatar.currentValue();
    currentAvatar_.reset();
    target_.reset();
    for (const Avatar& avatar : avatars) {
        if (selected && avatar.id() == selected->id())
            currentAvatar_ = avatar;
        if (avatarId_ && avatar.id() == *avatarId_)
            target_ = avatar;
    }
    // Dropped before a new one is made, so that activities read for a previous avatar can't
    // overwrite recentUse_.
    recentSubscription_.cancel();
    const std::unique_ptr<CustomDateRange> range
        = CustomDateRange::fromSelectionType(DateSelectionType::last_30_days, s_.dialogs.time.now());
    const std::optional<Stream<QList<Activity>>> recent = s_.dialogs.activities.activitiesCreatedBy(
        currentAvatar_ ? currentAvatar_->id() : QString(), *range);
    // Recent use is optional: with no stream, or after an error, recentUse_ stays as it was and
    // the list is shown all the same, because filter() doesn't wait for it.
    if (recent) {
        recentSubscription_
            = recent->listen([this](const QList<Activity>& activities) { setAvatarActivities(activities); },
                [](const Error& error) {
                    LogService::instance().warnN(
                        QStringLiteral("Reading the recent activities failed: ") + error.toString());
                });
    }
    filter();
}

void CreateActivityDialog::setListOfActivityTemplates(const QList<ActivityTemplate>& templates)
{
    templates_ = templates;
    filter();
}

void CreateActivityDialog::setAvatarActivities(const QList<Activity>& activities)
{
    recentUse_ = ActivityTemplatesProxy::recentUse(activities);
    filter();
}

// Called after each arrival of data and does nothing until there is enough of it: the templates,
// and the child as well if an avatarId was given. Later calls run it all again with what has been
// added since, such as recent use.
void CreateActivityDialog::filter()
{
    if (!templates_ || (avatarId_ && !target_))
        return;
    // Viewer and recent use go in before the templates, so that the filtering set off by a model
    // reset already works with the new values. After setTemplates() the first pass would use the
    // old ones.
    proxy_->setViewer(ActivityTemplatesProxy::Viewer {
        .isManager = isManager(), .avatar = currentAvatar_, .accountId = accountId() });
    proxy_->setRecentUse(recentUse_);
    // A reset filters and orders anew by itself.
    if (!model_->setTemplates(*templates_))
        proxy_->refresh();
    filtered_ = true;
    updState();
}

QList<ActivityTemplate> CreateActivityDialog::shownTemplates() const
{
    QList<ActivityTemplate> shown;
    if (!filtered_)
        return shown;
    for (int row = 0; row < proxy_->rowCount(); ++row)
        shown.append(proxy_->templateAt(row));
    return shown;
}

// Touches only the page and the caption. With "  swim " in the search the caption is made for
// "swim"; with spaces alone the trimmed text is empty and the plain caption returns.
void CreateActivityDialog::build()
{
    if (!filtered_)
        stack_->setCurrentIndex(0);
    else
        stack_->setCurrentIndex(proxy_->rowCount() == 0 ? 1 : 2);
    const QString trimmed = search_->lineEdit()->text().trimmed();
    addButton_->setLabel(trimmed.isEmpty()
            ? newActivityText(newActivityPage, "add_activity_new")
            : StringExtensions::inject(newActivityText(newActivityPage, "add_activity_for"), trimmed));
}

// The width is not needed, as the list has one column of fixed height. The tap handler holds its
// own copy of the template, so it still opens the right one if the rows have been reordered by a
// search or by recent use.
QWidget* CreateActivityDialog::templateCard(int row, int width)
{
    Q_UNUSED(width);
    const ActivityTemplate activityTemplate = proxy_->templateAt(row);
    auto* use = new PlainLabel(newActivityText(newActivityPage, "use_template"));
    KitTextStyle::boldFace(14, KitPalette::color(KitPalette::orange)).applyTo(use);
    auto* card = new GeneralTemplateCard({}, activityTemplate, use, s_.dialogs.time);
    const QString id = QStringLiteral("tid_activity_dialog_template_item_") + QString::number(row);
    // The task is started by the call and runs on by itself; the cast only states that its handle
    // is dropped on purpose.
    auto* tap = new InkWellT(
        card, [this, activityTemplate] { static_cast<void>(onPressedCreateActivityFrom(activityTemplate)); },
        id);
    tap->setObjectName(id);
    tap->setCursor(Qt::PointingHandCursor);
    return tap;
}

// Copies a template into an activity without an id. A target child replaces the template's own
// assignment: if the template is assigned to two avatars and there is no target, avatarMap and
// belongSmartIds get two entries each; with a target both hold that child alone.
Activity CreateActivityDialog::activityFrom(const ActivityTemplate& activityTemplate) const
{
    const QList<Avatar> assignees
        = target_ ? QList<Avatar> { *target_ } : activityTemplate.getAssignedAvatarList(avatars_);
    // The name is made unique against the target child's current activities. Without a target
    // there is no single child to compare with, so the list is empty.
    const QList<Activity> today
        = target_ ? s_.dialogs.hub.currentActivities(target_->id()) : QList<Activity> {};
    const QString name = ActivityTemplate::generateUniqueActivityName(
        activityTemplate.templateInstance().displayName(), 1, today);
    DocumentMap avatarMap;
    QStringList smartIds;
    for (const Avatar& avatar : assignees) {
        avatarMap.insert(avatar.id(), avatar.name());
        smartIds.append(avatar.smartId());
    }
    // Read once, so that createdAt and lastModifyAt of a new activity are exactly equal.
    const Timestamp now = s_.dialogs.time.now();
    const ActivityTemplate::Fields& t = activityTemplate.fields();
    Activity::Fields fields;
    fields.instance = activityTemplate.templateInstance().copyWith({ .name = name });
    fields.rewardId = t.rewardId;
    fields.rewardName = t.rewardName;
    fields.reward = t.reward;
    fields.tags = t.tags;
    fields.calendars = t.calendars;
    fields.avatarMap = avatarMap;
    fields.initialAvatarMap = avatarMap;
    fields.belongSmartIds = smartIds;
    fields.copyFromActivityTemplate = true;
    fields.createdAt = now;
    fields.lastModifyAt = now;
    fields.createdBy = currentAvatar_ ? std::optional<QString>(currentAvatar_->id()) : std::nullopt;
    fields.parentActivityTemplate = activityTemplate.id();
    return Activity(std::nullopt, fields);
}

// Without a target the avatar maps and smart ids stay empty.
Activity CreateActivityDialog::blankActivity() const
{
    ActivityInstance::Fields instance;
    instance.name = search_->lineEdit()->text();
    Activity::Fields fields;
    fields.instance = ActivityInstance(instance);
    if (target_) {
        fields.avatarMap.insert(target_->id(), target_->name());
        fields.initialAvatarMap = fields.avatarMap;
        fields.belongSmartIds = { target_->smartId() };
    }
    // No template stands behind this activity, so a fresh id fills the field.
    fields.parentActivityTemplate = IdMaker::uuidV1();
    fields.createdBy = currentAvatar_ ? std::optional<QString>(currentAvatar_->id()) : std::nullopt;
    return Activity(std::nullopt, fields);
}

QCoro::Task<void> CreateActivityDialog::onPressedCreateActivityFrom(ActivityTemplate activityTemplate)
{
    co_await openEditor(activityFrom(activityTemplate));
}

QCoro::Task<Outcome<void>> CreateActivityDialog::onPressedAddNewActivity()
{
    // After this wait no member is used, because the dialog may be gone by then.
    co_await openEditor(blankActivity());
    co_return Outcome<void>::success();
}

// Takes the activity by value: a coroutine keeps its value parameters across a suspension, whereas
// a reference could outlive the caller's object.
QCoro::Task<void> CreateActivityDialog::openEditor(Activity activity)
{
    // A second tap while the editor is open would otherwise put another editor on top of it.
    if (editing_ || closed_)
        co_return;
    editing_ = true;
    // The dialog can be destroyed while the popup is open. The pointer turns null in that case,
    // and members are touched only after checking it.
    QPointer<CreateActivityDialog> self(this);
    auto* editor = new ActivityDialog(s_, std::move(activity));
    const std::optional<QVariant> answer = co_await WidgetExtension::showInPopup(this, editor);
    Q_UNUSED(answer);
    // Whatever the editor returned, the chooser's work is done.
    if (self) {
        editing_ = false;
        finish();
    }
}

// Reached from the close button and from openEditor(). closed_ is set before the signal goes out,
// so a slot that leads back here returns at once and closed() is emitted a single time.
void CreateActivityDialog::finish()
{
    if (closed_)
        return;
    closed_ = true;
    Q_EMIT closed();
    BlurredPopup::close(this);
}

} // namespace zentavo

#include "moc_create_activity_dialog.cpp"
