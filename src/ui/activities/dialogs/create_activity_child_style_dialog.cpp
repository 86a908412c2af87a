/*
 * Shows a child a grid of activities it can take on, each made from an activity template, narrowed
 * by reward pills and a search. The avatars, the templates and the child's recent activities
 * arrive through separate listeners in whatever order; each setter stores its part and calls
 * filter(), which waits until the child and the recent use are both known. From there the model
 * holds the templates, the proxy turns its rows into candidate activities, and the grid asks for
 * one card per cell. Adding a candidate, reporting it as done, creating a new activity and the
 * close button all end in finish(), which lets just the first result through.
 */
#include "ui/activities/dialogs/create_activity_child_style_dialog.h"

#include "foundation/custom_date_range.h"
#include "foundation/date_selection_type.h"
#include "foundation/id_maker.h"
#include "foundation/image_file_name.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "foundation/toast_sink.h"
#include "hub/selected_dependencies_service.h"
#include "services/activity_service.h"
#include "ui/activities/activity_dialogs_services.h"
#include "ui/activities/activity_editor_services.h"
#include "ui/activities/dialogs/activity_dialog.h"
#include "ui/activities/dialogs/activity_templates_model.h"
#include "ui/activities/dialogs/choose_bonuses_dialog_arguments.h"
#include "ui/activities/dialogs/choose_bonuses_view.h"
#include "ui/activities/dialogs/mobile_preview_activity.h"
#include "widgets/activity/activity_glyph.h"
#include "widgets/activity/activity_rewards.h"
#include "widgets/activity/child_style_activity_template_card.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/numbered_outlined_button_new.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/fields/input_field.h"
#include "widgets/images/image_u.h"
#include "widgets/layout/divider.h"
#include "widgets/layout/lazy_card_grid.h"
#include "widgets/layout/painted_ground.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/text/markdown_one_line.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/waiting_screen.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zentavo {

namespace {

// Two text pages: the dialog's own, and the one shared with the cards, from which the preview's
// two buttons take their labels.
const QString requestPage = QStringLiteral("create_activity_child_style_dialog");
const QString cardPage = QStringLiteral("child_style_activity_card");
constexpr char32_t requestSearchGlyph = 0xe8b6;
constexpr char32_t requestCheckCircle = 0xe86c;
// Both shares are taken of the screen's available height. At 1000 pixels the dialog grows to at
// most 800 and the grid to at most 570, which leaves 230 for the title, the pills and the search.
constexpr double requestGridShare = 0.57;
constexpr double requestHeightShare = 0.8;

QString requestText(const QString& page, const char* key)
{
    return LocKey(page, QString::fromLatin1(key)).text();
}

// Gives the key itself rather than its text, for ids and object names.
QString requestKeyId(const QString& page, const char* key)
{
    return LocKey(page, QString::fromLatin1(key)).joinedKey();
}

// Qt returns no primary screen when none is connected; 800 then keeps the height limits above
// zero.
int windowHeight()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().height() : 800;
}

} // namespace

// Builds both pages but reads no data: the subscriptions start in postInit(). The waiting page is
// added to the stack first and the grid's page second, and build() and showsGrid() rely on these
// indices, 0 and 1. The proxy is given the model by reference, so the model has to exist before
// it.
CreateActivityChildStyleDialog::CreateActivityChildStyleDialog(
    const ActivityEditorServices& services, QString avatarId, QWidget* parent)
    : BaseState(&services.dialogs.holder, parent)
    , s_(services)
    , avatarId_(std::move(avatarId))
    , model_(std::make_unique<ActivityTemplatesModel>())
    , proxy_(std::make_unique<ActivityTemplatesProxy>(*model_))
{
    setObjectName(QStringLiteral("CreateActivityChildStyleDialog"));
    // A plain QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // The equal limits fix the width at 620, while the height is merely capped and can shrink with
    // the content.
    setMaximumWidth(620);
    setMinimumWidth(620);
    setMaximumHeight(static_cast<int>(windowHeight() * requestHeightShare));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    stack_ = new QStackedWidget;
    auto* waiting = new WaitingScreen(
        QStringLiteral("CreateActivityChildStyleDialog"), {}, DesktopBackgroundType::TRANSPARENT);
    waiting->setObjectName(QStringLiteral("create_activity_child_style_waiting"));
    waiting->setMinimumHeight(240);
    stack_->addWidget(waiting);

    auto* dialog = new QFrame;
    dialog->setObjectName(QStringLiteral("create_activity_child_style_frame"));
    PaintedGround::under(dialog, KitPalette::color(KitPalette::white), 16);
    auto* inner = new QVBoxLayout(dialog);
    inner->setContentsMargins(0, 12, 0, 0);
    inner->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(gridSide, 0, 12, 0);
    auto* title = new PlainLabel(requestText(requestPage, "choose_activity"));
    title->setObjectName(QStringLiteral("choose_activity_title"));
    KitTextStyle::boldFace(24, KitPalette::color(KitPalette::darkText)).applyTo(title);
    head->addWidget(title, 1);
    auto* close = new ZtIconButton(ZtIconButton::Params {
        .icon = MaterialIconFont::icon(MaterialGlyph::close, KitPalette::color(KitPalette::darkText)),
        .onPressed = [this] { finish(std::nullopt); },
        .tooltip = requestText(QStringLiteral("global"), "close"),
        .id = QStringLiteral("choose_activity_close"),
    });
    close->setObjectName(QStringLiteral("choose_activity_close"));
    head->addWidget(close);
    inner->addLayout(head);
    inner->addWidget(new Divider({ .margin = 1 }));

    filterBar_ = new QWidget;
    filterBar_->setObjectName(QStringLiteral("create_activity_filter_bar"));
    auto* filters = new QHBoxLayout(filterBar_);
    filters->setContentsMargins(gridSide, 4, gridSide, 0);
    filters->setSpacing(8);
    // The stretch goes in before the pills. buildFilterBar() inserts them at positions 0, 1 and 2,
    // so the stretch stays behind them and holds them at the leading edge.
    filters->addStretch(1);
    buildFilterBar();
    inner->addWidget(filterBar_);

    // The new item tile is a leading cell and not a row of the proxy, so narrowing the proxy does
    // not renew it; hence the extra reload. The test of grid_ covers the time before the grid
    // exists, as the field is made first.
    search_ = new InputField(InputField::Params {
        .id = requestKeyId(QStringLiteral("global"), "search"),
        .hint = requestText(QStringLiteral("global"), "search"),
        .onChanged =
            [this](const QString& text) {
                proxy_->setSearch(text);
                // The tile's caption follows the search.
                if (grid_ && hasNewItemTile())
                    grid_->scheduleReload();
                updState();
            },
        .maxLength = 32767,
        .prefixIcon
        = MaterialIconFont::label(requestSearchGlyph, KitPalette::color(KitPalette::mutedGrey), 20),
    });
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(gridSide, 0, gridSide, 0);
    searchRow->addWidget(search_);
    inner->addLayout(searchRow);

    // The row height follows the cell width because a card's picture is a square as wide as the
    // cell: a cell 180 wide gets a row of 180 + cardTextHeight. The columns given here must agree
    // with the divisor in cellWidthFor().
    grid_ = new LazyCardGrid(*proxy_,
        LazyCardGrid::Layout {
            .columns = 3,
            .spacing = gridSpacing,
            .margins = QMargins(gridSide, gridTopBottom, gridSide, gridTopBottom),
            .rowHeight = [](int width) { return width + cardTextHeight; },
            .cellWidth = [](int available) { return cellWidthFor(available); },
        },
        [this](int cell, int width) { return this->cell(cell, width); });
    grid_->setObjectName(QStringLiteral("tid_create_activity_grid"));
    grid_->setMinimumHeight(320);
    grid_->setMaximumHeight(static_cast<int>(windowHeight() * requestGridShare));
    inner->addWidget(grid_, 1);
    stack_->addWidget(dialog);
    column->addWidget(stack_);
}

// The listeners capture this, so they have to be gone before the members are destroyed. If
// dispose() already ran, listening_ is false and the two hub listeners are not removed a second
// time.
CreateActivityChildStyleDialog::~CreateActivityChildStyleDialog()
{
    dispose();
}

// An absent "avatarId" turns into an empty id here, without an error.
std::unique_ptr<CreateActivityChildStyleDialog> CreateActivityChildStyleDialog::makeNamed(
    const ActivityEditorServices& services, const QVariantMap& arguments)
{
    return std::make_unique<CreateActivityChildStyleDialog>(
        services, arguments.value(QStringLiteral("avatarId")).toString());
}

// Takes off the two side margins and the two gaps between three cells, then divides, dropping the
// remainder. If margin and gap were both 16, 620 available would give (620 - 32 - 32) / 3 = 185.
// The lower limit of 1 keeps a very narrow grid from asking for a zero or negative width.
int CreateActivityChildStyleDialog::cellWidthFor(int available)
{
    return std::max(1, (available - 2 * gridSide - 2 * gridSpacing) / 3);
}

// The handles mean something only once postInit() has subscribed, which listening_ records; a
// dialog destroyed before that skips the removal. The recent activities have a subscription of
// their own and are cancelled apart from the flag.
void CreateActivityChildStyleDialog::dispose()
{
    if (listening_) {
        HubStreams& streams = s_.dialogs.hub.streams();
        streams.listOfAvatars.removeListener(avatarsListener_);
        streams.listOfActivityTemplates.removeListener(templatesListener_);
        listening_ = false;
    }
    recentSubscription_.cancel();
    BaseState::dispose();
}

QCoro::Task<void> CreateActivityChildStyleDialog::postInit()
{
    HubStreams& streams = s_.dialogs.hub.streams();
    listening_ = true;
    avatarsListener_ = streams.listOfAvatars.listen(
        this, [this](const std::optional<QList<Avatar>>& avatars) { setAvatar(avatars); });
    templatesListener_ = streams.listOfActivityTemplates.listen(
        this, [this](const std::optional<QList<ActivityTemplate>>& templates) {
            setListOfActivityTemplates(templates.value_or(QList<ActivityTemplate> {}));
        });
    // The recent use counts what this child created within the last 30 days, reckoned from the
    // time service's now and fixed at this moment: the range does not move while the dialog stays
    // open.
    const std::unique_ptr<CustomDateRange> range
        = CustomDateRange::fromSelectionType(DateSelectionType::last_30_days, s_.dialogs.time.now());
    const std::optional<Stream<QList<Activity>>> recent
        = s_.dialogs.activities.activitiesCreatedBy(avatarId_, *range);
    if (recent) {
        recentSubscription_
            = recent->listen([this](const QList<Activity>& activities) { setAvatarActivities(activities); },
                [](const Error& error) {
                    LogService::instance().warnN(
                        QStringLiteral("Reading the recent activities failed: ") + error.toString());
                });
    } else {
        // Without the query the catalogue is shown unordered rather than never.
        setAvatarActivities({});
    }
    co_return;
}

// child_ is cleared before the search, so a list without this child leaves it empty instead of
// keeping an outdated record. build() and hasNewItemTile() both test for that.
void CreateActivityChildStyleDialog::setAvatar(const std::optional<QList<Avatar>>& avatars)
{
    child_.reset();
    for (const Avatar& avatar : avatars.value_or(QList<Avatar> {})) {
        if (avatar.id() == avatarId_)
            child_ = avatar;
    }
    filter();
}

void CreateActivityChildStyleDialog::setListOfActivityTemplates(const QList<ActivityTemplate>& templates)
{
    templates_ = templates;
    filter();
}

// Until this has run once, recentUse_ is unset and filter() holds the grid back. That is why
// postInit() calls it with an empty list when there is no query to listen to.
void CreateActivityChildStyleDialog::setAvatarActivities(const QList<Activity>& activities)
{
    recentUse_ = ActivityTemplatesProxy::recentUse(activities);
    filter();
}

// The meeting point of the three inputs, run again whenever one of them changes. Templates are not
// waited for: with the child and the recent use known, an empty catalogue still shows the grid,
// possibly with just the new item tile. today_ has to be renewed before setTemplates() or
// refresh(), because candidateFrom() reads it when naming the candidates.
void CreateActivityChildStyleDialog::filter()
{
    if (!child_ || !recentUse_)
        return;
    proxy_->setViewer(ActivityTemplatesProxy::Viewer {
        .isManager = isManager(), .avatar = child_, .accountId = accountId() });
    // Needed on the first pass only: the maker captures this and reads child_ and today_ when it
    // is called, so later passes work with the current values.
    if (!filtered_)
        proxy_->setCandidateMaker([this](const ActivityTemplate& t) { return candidateFrom(t); });
    proxy_->setRecentUse(recentUse_);
    // The child's activities of today, read once for every candidate's name.
    today_ = s_.dialogs.hub.currentActivities(child_->id());
    // A reset filters and orders anew by itself.
    if (!model_->setTemplates(templates_))
        proxy_->refresh();
    // This number must match the leading count in cell(). If they differed, each card would be off
    // by one row.
    grid_->setLeadingCells(child_->allowCreateCustomActivities() ? 1 : 0);
    filtered_ = true;
    updState();
}

// filtered_ turns true before build() has switched the page, so the page index is tested as well.
bool CreateActivityChildStyleDialog::showsGrid() const
{
    return filtered_ && stack_->currentIndex() == 1;
}

bool CreateActivityChildStyleDialog::hasNewItemTile() const
{
    return child_ && child_->allowCreateCustomActivities();
}

// Lists the candidates in the proxy's current order, after the pill and the search have narrowed
// them. The new item tile is not among them, and before the first full filter() the list is empty.
QList<Activity> CreateActivityChildStyleDialog::candidates() const
{
    QList<Activity> shown;
    if (!filtered_)
        return shown;
    for (int row = 0; row < proxy_->rowCount(); ++row)
        shown.append(proxy_->candidateAt(row));
    return shown;
}

// Page 0 is the waiting screen and page 1 the grid, in the order the constructor added them.
void CreateActivityChildStyleDialog::build()
{
    stack_->setCurrentIndex(filtered_ && child_ ? 1 : 0);
}

// Runs from the constructor and again after each change of filter. filterBar_ must already have
// its QHBoxLayout, since the cast is unchecked.
void CreateActivityChildStyleDialog::buildFilterBar()
{
    auto* filters = static_cast<QHBoxLayout*>(filterBar_->layout());
    for (NumberedOutlinedButtonNew* old : std::as_const(pills_)) {
        filters->removeWidget(old);
        old->hide();
        // A rebuild can start from the tap handler of one of these very pills, so deleting it
        // directly would destroy the button while its handler is still running. It is hidden
        // because it lives on until the event loop gets to it.
        old->deleteLater();
    }
    pills_.clear();
    // A pill takes its selected look when it is made, from the proxy's filter at that moment.
    // Inserting at pills_.size() puts the three in call order ahead of the stretch.
    const auto pill = [this, filters](const char* key, QRgb colour, const QString& svg, QuickFilter value) {
        auto* button = new NumberedOutlinedButtonNew(NumberedOutlinedButtonNew::Params {
            .onTap = [this, value] { setQuickFilter(value); },
            .color = KitPalette::color(colour),
            .icon = svg.isEmpty()
                ? nullptr
                : ImageU::asset(ImageFileName::getSVG(svg), ImageOptions { .height = 18, .width = 18 }),
            .selected = proxy_->quickFilter() == value,
            .text = requestText(requestPage, key),
        });
        button->setObjectName(requestKeyId(requestPage, key));
        filters->insertWidget(int(pills_.size()), button);
        pills_.append(button);
    };
    pill("create_activity_all_label", KitPalette::brandBlue, QString(), QuickFilter::ALL);
    pill("create_activity_tokens_label", KitPalette::green, QStringLiteral("child_style/token.svg"),
        QuickFilter::TOKENS);
    pill("create_activity_gems_label", KitPalette::brandBlue, QStringLiteral("child_style/gem.svg"),
        QuickFilter::GEMS);
}

// Tapping the pill already selected changes nothing; it does not fall back to ALL. The proxy has
// to take the new filter before the pills are rebuilt, as they read their selection from it.
void CreateActivityChildStyleDialog::setQuickFilter(QuickFilter filter)
{
    if (filter == proxy_->quickFilter())
        return;
    proxy_->setQuickFilter(filter);
    // The pills show the choice in their own look: made again.
    buildFilterBar();
    updState();
}

// The trimmed text only decides whether there is a caption; the text itself is shown as typed.
// Searching for piano gives ' for "piano"', and a search of spaces alone gives an empty caption.
QString CreateActivityChildStyleDialog::tileCaption() const
{
    const QString text = search_->lineEdit()->text();
    if (text.trimmed().isEmpty())
        return QString();
    return QStringLiteral(" for \"") + text + QLatin1Char('"');
}

// Makes an activity without an id from the template, assigned to this child alone and marked as
// created by it. child_ must be set, as it is read unchecked; filter() installs the maker only
// after testing it. The name is made unique against today_, so a template already used today can
// be offered again under another name.
Activity CreateActivityChildStyleDialog::candidateFrom(const ActivityTemplate& activityTemplate) const
{
    const Avatar& child = *child_;
    const QString name = ActivityTemplate::generateUniqueActivityName(
        activityTemplate.templateInstance().displayName(), 1, today_);
    // Read once, so that the creation and modification times are equal.
    const Timestamp now = s_.dialogs.time.now();
    const ActivityTemplate::Fields& t = activityTemplate.fields();
    Activity::Fields fields;
    // Only the name is replaced; everything else in the template's instance is carried over.
    fields.instance = activityTemplate.templateInstance().copyWith({ .name = name });
    fields.rewardId = t.rewardId;
    fields.rewardName = t.rewardName;
    fields.reward = t.reward;
    fields.tags = t.tags;
    fields.avatarMap.insert(child.id(), child.name());
    fields.initialAvatarMap = fields.avatarMap;
    fields.belongSmartIds = { child.smartId() };
    fields.copyFromActivityTemplate = true;
    fields.createdAt = now;
    fields.lastModifyAt = now;
    fields.createdBy = child.id();
    fields.parentActivityTemplate = activityTemplate.id();
    return Activity(std::nullopt, fields);
}

// The starting point for the editor: the search text, as typed, becomes the name, so a child who
// searched in vain need not type it again. No template stands behind it, so the parent id is newly
// made on each call. Without a known child the assignment fields stay empty.
Activity CreateActivityChildStyleDialog::blankActivity() const
{
    ActivityInstance::Fields instance;
    instance.name = search_->lineEdit()->text();
    Activity::Fields fields;
    fields.instance = ActivityInstance(instance);
    if (child_) {
        fields.avatarMap.insert(child_->id(), child_->name());
        fields.initialAvatarMap = fields.avatarMap;
        fields.belongSmartIds = { child_->smartId() };
        fields.createdBy = child_->id();
    }
    fields.parentActivityTemplate = IdMaker::uuidV1();
    return Activity(std::nullopt, fields);
}

// Maps a grid position to its content. With the new item tile shown, cell 0 is the tile and cell 1
// the proxy's row 0; without it, cell 0 is row 0. Positions past the last row give no widget.
QWidget* CreateActivityChildStyleDialog::cell(int cell, int width)
{
    const int leading = hasNewItemTile() ? 1 : 0;
    if (cell < leading)
        return newItemTile(width);
    const int row = cell - leading;
    if (row >= proxy_->rowCount())
        return nullptr;
    // Copied, because the handlers below run later, when a search may have put another candidate
    // in this row.
    const Activity candidate = proxy_->candidateAt(row);
    auto* card = new ChildStyleActivityTemplateCard(
        candidate, [this](const Activity& activity) { return onPressedIWantThis(activity); }, width,
        s_.dialogs.time);
    const QString id = QStringLiteral("tid_activity_card_") + candidate.instance().displayName();
    // The card's own button adds the candidate directly, while a tap on the card opens the
    // preview. The task can be discarded: a QCoro task starts at once and runs on without its
    // handle.
    auto* tap = new InkWellT(
        card, [this, candidate] { static_cast<void>(openPreview(candidate)); }, id);
    tap->setObjectName(id);
    tap->setCursor(Qt::PointingHandCursor);
    return tap;
}

// The square and the button below it share one handler, whose busy_ test keeps a tap on both from
// opening two editors.
QWidget* CreateActivityChildStyleDialog::newItemTile(int width)
{
    // Framed and spaced as the candidate cards beside it (ChildStyleActivityTemplateCard), so
    // its square, caption, rewards and button line up with theirs.
    auto* tile = new RoundedBox(Qt::white, KitPalette::color(KitPalette::lightBorder), 16);
    tile->setObjectName(QStringLiteral("tid_create_activity_new_item"));
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(0);
    auto* square = new QFrame;
    square->setObjectName(QStringLiteral("tid_create_activity_new_square"));
    square->setFixedHeight(width);
    PaintedGround::under(square, KitPalette::withAlpha(KitPalette::brandBlue, 0.2), 16);
    auto* squareColumn = new QVBoxLayout(square);
    squareColumn->addWidget(
        MaterialIconFont::label(MaterialGlyph::add, KitPalette::color(KitPalette::white), 48), 0,
        Qt::AlignCenter);
    auto* squareTap = new InkWellT(
        square, [this] { static_cast<void>(onPressedAddNewActivity()); },
        QStringLiteral("tid_create_activity_new_tile"));
    squareTap->setObjectName(QStringLiteral("tid_create_activity_new_tile"));
    squareTap->setCursor(Qt::PointingHandCursor);
    column->addWidget(squareTap);
    column->addSpacing(8);
    // The caption repeats what the user typed, so markdown is off: a search for *run* keeps its
    // asterisks.
    auto* caption = new MarkdownOneLine(MarkdownOneLine::Params { .text = tileCaption(), .markdown = false });
    caption->setObjectName(QStringLiteral("tid_create_activity_new_caption"));
    // An empty caption keeps the line a card's name takes.
    caption->setMinimumHeight(
        MarkdownOneLine(MarkdownOneLine::Params { .text = QStringLiteral("M") }).sizeHint().height());
    column->addWidget(caption);
    column->addSpacing(8);
    // Made from a default Activity, just to take the room that the amounts have in a card.
    column->addWidget(new ActivityRewards(Activity(), RewardSizeEnum::NORMAL, false, s_.dialogs.time));
    column->addSpacing(8);
    auto* add = new ProgressButton(ProgressButton::Params {
        .id = requestKeyId(requestPage, "add_activity"),
        .onPressedAsync = [this] { return onPressedAddNewActivity(); },
        .styles = ButtonStyles::SECONDARY(),
        .text = requestText(requestPage, "add_activity"),
        .icon = MaterialIconFont::icon(MaterialGlyph::add, KitPalette::color(KitPalette::brandBlue)),
    });
    add->setObjectName(requestKeyId(requestPage, "add_activity"));
    column->addWidget(add);
    // No stretch below: the row's height is shared out as in a card, the amounts taking it.
    return tile;
}

// The candidate is taken by value so that it lives in the coroutine for as long as the popup is
// open. The popup's answer is not used: the preview's buttons close it and finish the dialog
// themselves. No member is touched after the wait, since the dialog may be gone by then.
QCoro::Task<void> CreateActivityChildStyleDialog::openPreview(Activity candidate)
{
    QPointer<CreateActivityChildStyleDialog> self(this);
    auto* preview = new MobilePreviewActivity(
        s_, candidate,
        [this, candidate](MobilePreviewActivity& shown) { return previewActions(shown, candidate); }, false);
    const std::optional<QVariant> answer = co_await WidgetExtension::showInPopup(this, preview);
    Q_UNUSED(answer);
    Q_UNUSED(self);
}

// The buttons outlive this call, so they hold a copy of the candidate and a guarded pointer to the
// preview, which reads as null once the preview is destroyed. The stretches on both sides centre
// the pair.
QWidget* CreateActivityChildStyleDialog::previewActions(
    MobilePreviewActivity& preview, const Activity& candidate)
{
    QPointer<MobilePreviewActivity> shown(&preview);
    const QString name = candidate.instance().displayName();
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 8, 0, 0);
    row->setSpacing(8);
    row->addStretch(1);
    auto* done = new ProgressButton(ProgressButton::Params {
        .id = QStringLiteral("tid_i_have_done_this_") + name,
        .onPressedAsync
        = [this, candidate, shown] { return onPressedIHaveDoneThis(candidate, shown.data()); },
        .styles = ButtonStyles::PRIMARY_GREEN(),
        .text = requestText(cardPage, "i_have_done_this"),
        .icon = MaterialIconFont::icon(requestCheckCircle, Qt::white),
    });
    done->setObjectName(QStringLiteral("tid_i_have_done_this_") + name);
    row->addWidget(done);
    auto* want = new ProgressButton(ProgressButton::Params {
        .id = QStringLiteral("tid_i_want_this_") + name,
        .onPressedAsync = [this, candidate, shown] { return onPressedIWantThis(candidate, shown.data()); },
        .styles = ButtonStyles::PRIMARY(),
        .text = requestText(cardPage, "i_want_this"),
        .icon = MaterialIconFont::icon(ActivityGlyph::add, Qt::white),
    });
    want->setObjectName(QStringLiteral("tid_i_want_this_") + name);
    row->addWidget(want);
    row->addStretch(1);
    return bar;
}

// Called with a preview from the preview's button and without one from a card. busy_ is set before
// the wait, so a second press while the first is being stored returns at once and adds nothing.
QCoro::Task<Outcome<void>> CreateActivityChildStyleDialog::onPressedIWantThis(
    Activity candidate, MobilePreviewActivity* preview)
{
    if (busy_ || closed_)
        co_return Outcome<void>::success();
    busy_ = true;
    // Either widget can be destroyed during the wait. A lost dialog ends the method before any
    // member is touched; a lost preview merely skips its closing.
    QPointer<CreateActivityChildStyleDialog> self(this);
    QPointer<MobilePreviewActivity> shown(preview);
    const Outcome<void> added = co_await s_.dialogs.activities.add(candidate);
    if (!self)
        co_return added;
    busy_ = false;
    // The dialog stays open on a failure, and as busy_ is already cleared the child can try again.
    // The toast has reported the error, falling back to its full form when the message is empty,
    // so the button is given a success.
    if (!added.ok()) {
        ToastSink::show(
            added.error().message().isEmpty() ? added.error().toString() : added.error().message(),
            ToastType::ERROR);
        co_return Outcome<void>::success();
    }
    if (shown)
        shown->closePreview();
    // The result is the candidate as built here, still without an id.
    finish(QVariant::fromValue(candidate));
    co_return Outcome<void>::success();
}

// Differs from onPressedIWantThis() in that nothing is added here: the sheet runs in approve mode
// and completes the activity through the activity service before it closes with it.
QCoro::Task<Outcome<void>> CreateActivityChildStyleDialog::onPressedIHaveDoneThis(
    Activity candidate, MobilePreviewActivity* preview)
{
    // Tested before the sheet opens, so that a child does not choose bonuses for something it
    // cannot complete here. A manager passes even when evidence is required.
    if (candidate.instance().fields().requireEvidence && !isManager()) {
        ToastSink::show(requestText(QStringLiteral("global"),
                            "error_message_evidence_required_can_be_uploaded_only_on_mobile"),
            ToastType::ERROR);
        co_return Outcome<void>::success();
    }
    QPointer<CreateActivityChildStyleDialog> self(this);
    QPointer<MobilePreviewActivity> shown(preview);
    auto* chooser = new ChooseBonusesView(
        s_.dialogs, ChooseBonusesDialogArguments { .approveMode = true, .activity = candidate });
    // The sheet opens over the preview while that exists, otherwise over the dialog.
    QWidget* context = shown ? static_cast<QWidget*>(shown.data()) : this;
    const std::optional<QVariant> answer = co_await WidgetExtension::showInModalBottomSheet(context, chooser);
    // Only an answer that holds an Activity counts as done. Anything else means the sheet was
    // closed or did not succeed, and both the preview and the dialog stay open.
    if (!self || !answer || answer->metaType() != QMetaType::fromType<Activity>())
        co_return Outcome<void>::success();
    if (shown)
        shown->closePreview();
    finish(QVariant::fromValue(candidate));
    co_return Outcome<void>::success();
}

// busy_ stays set for as long as the editor is open, which also blocks onPressedIWantThis(). It is
// cleared after the wait, so a cancelled editor leaves the dialog usable.
QCoro::Task<Outcome<void>> CreateActivityChildStyleDialog::onPressedAddNewActivity()
{
    if (busy_ || closed_)
        co_return Outcome<void>::success();
    busy_ = true;
    QPointer<CreateActivityChildStyleDialog> self(this);
    auto* editor = new ActivityDialog(s_, blankActivity());
    const std::optional<QVariant> answer = co_await WidgetExtension::showInPopup(this, editor);
    if (!self)
        co_return Outcome<void>::success();
    busy_ = false;
    // The type is tested first because toBool() converts other types too: most non-empty strings
    // would count as true.
    if (answer && answer->typeId() == QMetaType::Bool && answer->toBool())
        finish(QVariant(true));
    co_return Outcome<void>::success();
}

// The result tells the caller how the dialog ended: nothing for the close button, an Activity for
// a candidate added or done, and true for a new activity from the editor.
void CreateActivityChildStyleDialog::finish(std::optional<QVariant> result)
{
    if (closed_)
        return;
    // Set before the signal, so that a slot or the closing popup that leads back here returns at
    // once and the signal is not sent twice.
    closed_ = true;
    Q_EMIT closedWith(result);
    BlurredPopup::close(this, result);
}

} // namespace zentavo

#include "moc_create_activity_child_style_dialog.cpp"
