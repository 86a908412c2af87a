#include "ui/child_details/mobile_parent_selected_user_dashboard.h"

#include "foundation/enum_traits.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/toast_sink.h"
#include "foundation/tz_date_time_extensions.h"
#include "hub/selected_dependencies_service.h"
#include "model/bonus.h"
#include "services/activity_service.h"
#include "services/mobile_app_rating_service.h"
#include "ui/child_details/child_details_services.h"
#include "widgets/activity/activity_glyph.h"
#include "widgets/activity/activity_rewards.h"
#include "widgets/activity/activity_stateless_widgets.h"
#include "widgets/activity/activity_table_cells.h"
#include "widgets/activity/child_style_activity_card.h"
#include "widgets/activity/due_time_widget.h"
#include "widgets/activity/general_activity_card.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/cards/card_outlined_button.h"
#include "widgets/images/activity_image_widget_new.h"
#include "widgets/images/image_u.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_scroll_style.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr int summaryCreatePanelWidth = 379;
constexpr int summaryGap = 16;
constexpr int summaryPillGap = 8;
constexpr int summaryIconSize = 18;
constexpr char32_t summaryHistoryGlyph = 0xe889;
constexpr QRgb summaryCreateBlue = 0xFF3DACF2;
const QString summaryCreatePicture = QStringLiteral("assets/images/create_activity_bg.png");
const QList<ActivityStatusEnum> summaryStatusOrder { ActivityStatusEnum::approval_required,
    ActivityStatusEnum::rejected, ActivityStatusEnum::due };

QString summaryText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

QString summaryKeyId(const char* page, const char* key)
{
    return QString::fromLatin1(page) + QStringLiteral("::") + QString::fromLatin1(key);
}

// Opens a named view in a popup without waiting for it.
void summaryOpenNamed(QWidget* context, QString view, QVariantMap arguments)
{
    [](QWidget* on, QString name, QVariantMap args) -> QCoro::Task<void> {
        co_await ScreenOpeners::shared().openView(on, name, args, ScreenOpeners::Presentation::popup);
    }(context, std::move(view), std::move(arguments));
}

// The hub's stream of open activities, narrowed to those of one child.
Stream<QList<Activity>> summaryChildsOnly(Stream<QList<Activity>> source, QString avatarId)
{
    return Stream<QList<Activity>>([source, avatarId](Stream<QList<Activity>>::Listener listener) {
        return source.listen(Stream<QList<Activity>>::Listener {
            .onData =
                [listener, avatarId](const QList<Activity>& all) {
                    QList<Activity> kept;
                    for (const Activity& activity : all) {
                        if (MobileParentSelectedUserDashboard::isChilds(activity, avatarId))
                            kept.append(activity);
                    }
                    listener.data(kept);
                },
            .onError = listener.onError,
            .onDone = listener.onDone,
        });
    });
}

} // namespace

MobileParentSelectedUserDashboard::MobileParentSelectedUserDashboard(
    const ChildDetailsServices& services, QString avatarId, Options options, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , actions_(services.activities, services.hub, services.rating, this)
    , avatarId_(std::move(avatarId))
    , options_(options)
{
    setObjectName(QStringLiteral("MobileParentSelectedUserDashboard"));
    frame_ = ScreenFrame::filling(this);
}

MobileParentSelectedUserDashboard::~MobileParentSelectedUserDashboard()
{
    dispose();
}

void MobileParentSelectedUserDashboard::dispose()
{
    if (listening_) {
        HubStreams& streams = s_.hub.streams();
        streams.listOfAvatars.removeListener(avatarsListener_);
        streams.todaysAvatarsAgenda.removeListener(agendaListener_);
        streams.selectedAccount.removeListener(accountListener_);
        listening_ = false;
    }
    BaseState::dispose();
}

bool MobileParentSelectedUserDashboard::isChilds(const Activity& activity, const QString& avatarId)
{
    return activity.belongSmartIds().contains(Avatar::getSmartId(avatarId));
}

QCoro::Task<void> MobileParentSelectedUserDashboard::postInit()
{
    HubStreams& streams = s_.hub.streams();
    listening_ = true;
    avatarsListener_
        = streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& avatars) {
              avatars_ = avatars.value_or(QList<Avatar> {});
              updState();
          });
    // The side cell follows the account's location tracking.
    accountListener_
        = streams.selectedAccount.listen(this, [this](const std::optional<Account>&) { updState(); });
    agendaListener_ = streams.todaysAvatarsAgenda.listen(
        this, [this](const std::optional<QList<ActivitiesAgenda>>& list) {
            agenda_.reset();
            const QString smartId = Avatar::getSmartId(avatarId_);
            for (const ActivitiesAgenda& entry : list.value_or(QList<ActivitiesAgenda> {})) {
                if (entry.fields().avatarId == smartId) {
                    agenda_ = entry;
                    break;
                }
            }
            updState();
        });
    co_return;
}

MobileParentSelectedUserDashboard::Counts MobileParentSelectedUserDashboard::counts() const
{
    if (!agenda_)
        return {};
    const ActivitiesAgenda::Fields& f = agenda_->fields();
    return Counts {
        .toDo = f.outstanding + f.rejected, .forApproval = f.forApproval, .completed = f.completed
    };
}

void MobileParentSelectedUserDashboard::build()
{
    if (!initialised()) {
        frame_->showLoading();
        return;
    }
    if (!content_) {
        content_ = desktopView();
        frame_->addContent(content_);
    }
    refreshCounts();
    if (showsMap_ != s_.hub.isLocationTrackingEnabled()) {
        QWidget* old = side_;
        side_ = sideCell();
        old->parentWidget()->layout()->replaceWidget(old, side_);
        delete old;
    }
    frame_->showContent(content_);
}

QWidget* MobileParentSelectedUserDashboard::desktopView()
{
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, summaryGap, 0, 0);
    column->setSpacing(summaryGap);
    auto* top = new QWidget;
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(summaryGap);
    row->addWidget(summaryPanel(), 1);
    side_ = sideCell();
    row->addWidget(side_, showsMap_ ? 2 : 0);
    column->addWidget(top);
    column->addWidget(activitiesDataGrid(), 1);
    return view;
}

QWidget* MobileParentSelectedUserDashboard::summaryPanel()
{
    auto* panel
        = new RoundedBox(KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), 24);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, summaryGap, 0, summaryGap);
    column->setSpacing(summaryGap);
    if (std::unique_ptr<QWidget> card = ScreenOpeners::shared().makeView(QStringLiteral("ChildStyleCard"),
            QVariantMap { { QStringLiteral("avatarId"), avatarId_ }, { QStringLiteral("plain"), true } }))
        column->addWidget(card.release());
    pills_ = new QWidget;
    pills_->setObjectName(QStringLiteral("activity_count_pills"));
    auto* pillRow = new QHBoxLayout(pills_);
    pillRow->setContentsMargins(summaryGap, 0, summaryGap, 0);
    pillRow->setSpacing(summaryPillGap);
    auto* scroll = new QScrollArea;
    scroll->setWidget(pills_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(96);
    // On the panel's white, not the scroll area's own ground.
    KitScrollStyle::seeThrough(scroll);
    column->addWidget(scroll);
    column->addStretch(1);
    return panel;
}

void MobileParentSelectedUserDashboard::refreshCounts()
{
    QLayout* row = pills_->layout();
    while (QLayoutItem* item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const Counts c = counts();
    const auto pill = [row](QRgb colour, QRgb textColour, qint64 count, const char* key) {
        auto* button = new CardOutlinedButton(KitPalette::color(colour), KitPalette::color(textColour),
            int(count), summaryText("activity_mobile_widget", key));
        button->setObjectName(QString::fromLatin1(key));
        row->addWidget(button);
    };
    pill(KitPalette::brandBlue, KitPalette::brandBlue, c.toDo, "activities_todo_label");
    pill(KitPalette::pink, KitPalette::pink, c.forApproval, "activities_for_approval_label");
    pill(KitPalette::green, KitPalette::darkGreen, c.completed, "activities_completed_label");
    static_cast<QHBoxLayout*>(row)->addStretch(1);
}

QWidget* MobileParentSelectedUserDashboard::sideCell()
{
    showsMap_ = s_.hub.isLocationTrackingEnabled();
    if (showsMap_) {
        std::unique_ptr<QWidget> map = ScreenOpeners::shared().makeView(
            QStringLiteral("AvatarMapView"), QVariantMap { { QStringLiteral("avatarId"), avatarId_ } });
        QWidget* shown = map ? map.release() : new QWidget;
        if (shown->objectName().isEmpty())
            shown->setObjectName(QStringLiteral("AvatarMapView"));
        return shown;
    }
    auto* panel = new RoundedBox(KitPalette::color(summaryCreateBlue), std::nullopt, 24);
    panel->setObjectName(QStringLiteral("create_activity_panel"));
    panel->setFixedWidth(summaryCreatePanelWidth);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 24, 24, 24);
    auto* title = new PlainLabel(summaryText("mobile_dashboard", "create_an_activity"));
    title->setWordWrap(true);
    KitTextStyle::boldFace(32, KitPalette::color(KitPalette::white)).applyTo(title);
    column->addWidget(title);
    column->addSpacing(12);
    const QString childId = avatarId_;
    const auto create = [this, childId] {
        summaryOpenNamed(
            this, QStringLiteral("CreateActivityDialog"), { { QStringLiteral("avatarId"), childId } });
    };
    column->addWidget(new ProgressButton(ProgressButton::Params {
                          .id = summaryKeyId("activity_mobile_widget", "more_tokens_subtitle"),
                          .onPressed = create,
                          .styles = ButtonStyles::PRIMARY_WHITE(),
                          .text = summaryText("activity_mobile_widget", "more_tokens_subtitle"),
                          .height = 32,
                          .width = 147,
                      }),
        0, Qt::AlignLeft);
    column->addStretch(1);
    auto* picture = new PlainLabel;
    picture->setPixmap(ImageU::pixmap(summaryCreatePicture, ImageOptions {}));
    column->addWidget(picture, 0, Qt::AlignRight | Qt::AlignBottom);
    return new InkWellT(panel, create, QStringLiteral("create_activity_panel_tap"));
}

QWidget* MobileParentSelectedUserDashboard::activitiesDataGrid()
{
    SelectedDependenciesService* hub = &s_.hub;
    const QString childId = avatarId_;
    const auto column
        = [](const char* page, const char* key) { return std::optional<QString>(summaryText(page, key)); };
    AdvancedTableParams<Activity> params;
    params.dataStream = [hub, childId](const QList<TableFilter>&) -> std::optional<Stream<QList<Activity>>> {
        return summaryChildsOnly(hub->todaysOutstandingActivitiesStream(), childId);
    };
    params.columns = {
        CellWidget<Activity> { .columnName = column("page_activity", "column_activity"),
            .getValue =
                [](const Activity& a) {
                    QStringList parts;
                    for (const QString& tag : a.fields().tags)
                        parts.append(QStringLiteral("#") + tag);
                    parts.append(a.instance().displayName());
                    return CellValue(parts.join(QLatin1Char(' ')));
                },
            .width = 2 },
        CellWidget<Activity> { .columnName = column("page_activity", "column_assigned"),
            .getValue =
                [this](const Activity& a) {
                    return CellValue(a.getAssignedNamesList(avatars_, QString()).join(QStringLiteral(", ")));
                },
            .width = 1 },
        CellWidget<Activity> { .columnName = column("page_activity", "colum_reward"), .width = 1.2 },
        CellWidget<Activity> { .columnName = column("page_activity", "column_status"),
            .getValue = [](const Activity& a) { return CellValue(valueName(a.status())); },
            .defaultSortValue = Pair<int, SortTypeEnum>(0, SortTypeEnum::ASC),
            .entitySortComparator =
                [](const Activity& a, const Activity& b) {
                    return Activity::sortByStatusConsequencesAndTime(a, b, summaryStatusOrder);
                },
            .width = 1 },
        CellWidget<Activity> { .columnName = column("global", "action"), .width = 1.2 },
    };
    params.mobileStyle = options_.mobileStyle;
    AdvancedTableViewParams<Activity> view;
    view.desktopRowBuilder = [this](const Activity& a, QWidget* parent) { return rowCells(a, parent); };
    view.onRowTap = [this](const Activity& a) { onPreviewActivity(a); };
    view.rowTestId = [](const Activity& a) {
        return std::optional<QString>(QStringLiteral("row_") + a.id().value_or(QString()));
    };
    view.tableId = QStringLiteral("today_activities_table");
    view.searchBarVisibility = SearchBarVisibilityEnum::NONE;
    view.rowHeight = 88;
    view.mobile.cardBuilder = [this](const Activity& a, QWidget* parent) { return card(a, parent); };
    view.mobile.groupHeaders.startsGroup = [](const QList<Activity>& rows, int i) {
        return i == 0 || rows[i - 1].status() != rows[i].status();
    };
    view.mobile.groupHeaders.header
        = [this](const QList<Activity>& rows, const TableGroup& group, const QList<TableFilter>&,
              QWidget* parent) { return groupHeader(rows, group.start, parent); };
    view.mobile.mobileFooter = [this](QWidget* parent) { return footer(parent); };
    table_ = new AdvancedTableWidget<Activity>(std::move(params), std::move(view), s_.time);
    table_->setObjectName(QStringLiteral("today_activities_table"));
    return table_;
}

QList<QWidget*> MobileParentSelectedUserDashboard::rowCells(const Activity& activity, QWidget* parent)
{
    const QString name = activity.instance().displayName();
    return QList<QWidget*> {
        ActivityTableCells::activityCell(activity, avatars_, { .dueTime = &s_.time }, parent),
        ActivityTableCells::assignedCell(ActivityTableCells::assignedAvatars(activity, avatars_), QString(),
            QStringLiteral("tid_current_activity_assigned_names_") + name, parent),
        ActivityTableCells::rewardCell(activity, s_.time, parent),
        ActivityTableCells::statusCell(activity, parent),
        actions_.actionCell(activity, viewer(), parent),
    };
}

ActivityRowActions::Viewer MobileParentSelectedUserDashboard::viewer() const
{
    return ActivityRowActions::Viewer { .manager = isManager(),
        .actor = s_.hub.streams().selectedAvatar.currentValue(),
        .avatars = avatars_,
        .accountId = accountId().value_or(QString()) };
}

QWidget* MobileParentSelectedUserDashboard::groupHeader(const QList<Activity>& rows, int i, QWidget* parent)
{
    const ActivityStatusEnum status = rows[i].status();
    if (i > 0 && rows[i - 1].status() == status)
        return nullptr;
    QList<Activity> same;
    for (const Activity& activity : rows) {
        if (activity.status() == status)
            same.append(activity);
    }
    auto* header = new RoundedBox(KitPalette::color(KitPalette::captionTop), std::nullopt, 0, parent);
    header->setObjectName(QStringLiteral("group_") + valueName(status));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(12, 8, 12, 8);
    row->addWidget(ActivityStatelessWidgets::label(status));
    auto* label = new PlainLabel(
        zentavo::title(status) + QStringLiteral(" (") + QString::number(same.size()) + QLatin1Char(')'));
    label->setObjectName(QStringLiteral("group_title_") + valueName(status));
    row->addWidget(label, 1);
    if (status == ActivityStatusEnum::approval_required && !same.isEmpty())
        row->addWidget(actions_.approveAllButton(
            same, viewer(), [this] { updState(); }, header));
    return header;
}

QWidget* MobileParentSelectedUserDashboard::card(const Activity& activity, QWidget* parent)
{
    auto* frame = new QWidget(parent);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 8);
    column->addWidget(new GeneralActivityCard(avatars_, activity, s_.time));
    if (QWidget* buttons = actions_.cardButtons(activity, viewer(), frame))
        column->addWidget(buttons);
    return frame;
}

QWidget* MobileParentSelectedUserDashboard::footer(QWidget* parent)
{
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    if (s_.hub.isLocationTrackingEnabled()) {
        if (std::unique_ptr<QWidget> map = ScreenOpeners::shared().makeView(
                QStringLiteral("AvatarMapView"), QVariantMap { { QStringLiteral("avatarId"), avatarId_ } }))
            column->addWidget(map.release());
    }
    column->addWidget(new ProgressButton(ProgressButton::Params {
        .id = summaryKeyId("mobile_dashboard", "activities_history"),
        .onPressed = [this] { Q_EMIT tabChangeRequested(1); },
        .styles = ButtonStyles::SECONDARY(),
        .text = summaryText("mobile_dashboard", "activities_history"),
        .icon = MaterialIconFont::icon(
            summaryHistoryGlyph, KitPalette::color(KitPalette::brandBlue), summaryIconSize),
    }));
    return block;
}

void MobileParentSelectedUserDashboard::onPreviewActivity(const Activity& activity)
{
    actions_.preview(activity);
}

QCoro::Task<Outcome<void>> MobileParentSelectedUserDashboard::onCompleteWithBonus(Activity activity)
{
    return actions_.completeWithBonus(std::move(activity), isManager());
}

QCoro::Task<Outcome<void>> MobileParentSelectedUserDashboard::onApproveWithBonus(Activity activity)
{
    return actions_.approveWithBonus(std::move(activity));
}

QCoro::Task<Outcome<void>> MobileParentSelectedUserDashboard::onRejectActivity(
    Activity activity, std::optional<Avatar> actor, QList<Avatar> avatars)
{
    return actions_.reject(std::move(activity), std::move(actor), std::move(avatars));
}

QCoro::Task<MobileParentSelectedUserDashboard::ApprovalResult>
MobileParentSelectedUserDashboard::onApproveActivitiesWithoutBonus(
    QList<Activity> activities, std::optional<Avatar> actor, QList<Avatar> avatars)
{
    ActivityRowActions::Viewer approving = viewer();
    approving.actor = std::move(actor);
    approving.avatars = std::move(avatars);
    return actions_.approveAll(std::move(activities), std::move(approving), [this] { updState(); });
}

} // namespace zentavo

#include "moc_mobile_parent_selected_user_dashboard.cpp"
