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
#include "widgets/navigation/screen_openers.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/spinner_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr int summarySpinnerSize = 50;
constexpr int summaryCreatePanelWidth = 379;
constexpr int summaryGap = 16;
constexpr int summaryPillGap = 8;
constexpr int summaryIconSize = 18;
constexpr int summaryPictureSize = 48;
constexpr char32_t summaryReplayGlyph = 0xe042;
constexpr char32_t summaryTickedCircleGlyph = 0xe86c;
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

QIcon summaryWhiteIcon(char32_t glyph)
{
    return MaterialIconFont::icon(glyph, KitPalette::color(KitPalette::white), summaryIconSize);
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

QString summaryDateTooltip(const Activity& activity)
{
    const char* key = "created_date_tooltip";
    std::optional<Timestamp> when = activity.fields().createdAt;
    switch (activity.status()) {
    case ActivityStatusEnum::rejected:
        key = "rejected_date_tooltip";
        when = activity.fields().rejectedAt;
        break;
    case ActivityStatusEnum::approval_required:
        key = "completed_date_tooltip";
        when = activity.fields().completedAt;
        break;
    case ActivityStatusEnum::approved:
        key = "approved_date_tooltip";
        when = activity.fields().approvedAt;
        break;
    default:
        break;
    }
    const std::optional<QString> date = when
        ? std::optional<QString>(
            TZDateTimeExtensions::toFriendlyDateTime(TimestampExtensions::toDateTime(*when), true))
        : std::nullopt;
    return StringExtensions::inject(summaryText("page_activity", key), date);
}

} // namespace

MobileParentSelectedUserDashboard::MobileParentSelectedUserDashboard(
    const ChildDetailsServices& services, QString avatarId, Options options, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , avatarId_(std::move(avatarId))
    , options_(options)
{
    setObjectName(QStringLiteral("MobileParentSelectedUserDashboard"));
    pages_ = new QStackedLayout(this);
    auto* loading = new QWidget;
    auto* centre = new QVBoxLayout(loading);
    centre->addWidget(
        new SpinnerWidget(KitPalette::color(KitPalette::brandBlue), summarySpinnerSize), 0, Qt::AlignCenter);
    pages_->addWidget(loading);
}

MobileParentSelectedUserDashboard::~MobileParentSelectedUserDashboard()
{
    *alive_ = false;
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
        pages_->setCurrentIndex(0);
        return;
    }
    if (!content_) {
        content_ = desktopView();
        pages_->addWidget(content_);
    }
    refreshCounts();
    if (showsMap_ != s_.hub.isLocationTrackingEnabled()) {
        QWidget* old = side_;
        side_ = sideCell();
        old->parentWidget()->layout()->replaceWidget(old, side_);
        delete old;
    }
    pages_->setCurrentWidget(content_);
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
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    pills_->setAutoFillBackground(false);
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
    auto* first = new QWidget(parent);
    auto* firstRow = new QHBoxLayout(first);
    firstRow->setContentsMargins(0, 0, 0, 0);
    firstRow->setSpacing(12);
    // A generated occurrence of a schedule wears the schedule's mark on its picture.
    QWidget* scheduleMark = nullptr;
    if (activity.fields().parentScheduleId) {
        auto* circle = new RoundedBox(KitPalette::color(KitPalette::brandBlue), std::nullopt, 9);
        circle->setFixedSize(18, 18);
        circle->setObjectName(QStringLiteral("schedule_mark"));
        auto* mark = new QHBoxLayout(circle);
        mark->setContentsMargins(0, 0, 0, 0);
        mark->addWidget(MaterialIconFont::label(ActivityGlyph::event, Qt::white, 12), 0, Qt::AlignCenter);
        scheduleMark = circle;
    }
    auto* picture = new ActivityImageWidgetNew(
        { .image = activity.instance().fields().img, .borderRadius = 8, .badge = scheduleMark });
    picture->setObjectName(QStringLiteral("activity_picture"));
    picture->setFixedSize(summaryPictureSize, summaryPictureSize);
    firstRow->addWidget(picture, 0, Qt::AlignVCenter);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* title = new PlainLabel(name);
    title->setObjectName(QStringLiteral("tid_activity_name_") + name);
    KitTextStyle::boldFace(16, KitPalette::color(KitPalette::darkText)).applyTo(title);
    names->addWidget(title);
    auto* due = new DueTimeWidget(AppStyleEnum::DEFAULT_STYLE, activity.fields().timeSlot,
        activity.fields().createdAt, ChildStyleActivityCard::hasConsequence(activity), s_.time);
    names->addWidget(due, 0, Qt::AlignLeft);
    if (!activity.fields().tags.isEmpty()) {
        auto* tags = new PlainLabel(activity.getTagsAsString());
        tags->setObjectName(QStringLiteral("tid_activity_tags_") + name);
        KitTextStyle::regular(12, KitPalette::label()).applyTo(tags);
        names->addWidget(tags);
    }
    firstRow->addLayout(names, 1);
    if (activity.isManuallyCreatedByKid(avatars_)) {
        auto* byChild = new PlainLabel(summaryText("child_style_activity_card", "label_created_by_child"));
        byChild->setObjectName(QStringLiteral("label_created_by_child"));
        byChild->setStyleSheet(QStringLiteral("color:white;background:%1;border-radius:6px;padding:2px 6px;")
                                   .arg(KitPalette::color(summaryCreateBlue).name()));
        firstRow->addWidget(byChild, 0, Qt::AlignTop);
    }

    auto* assigned = new PlainLabel(
        activity.getAssignedNamesList(avatars_, QString()).join(QStringLiteral(", ")), parent);
    assigned->setWordWrap(true);

    auto* rewardCell = new QWidget(parent);
    auto* rewardRow = new QHBoxLayout(rewardCell);
    rewardRow->setContentsMargins(0, 0, 0, 0);
    rewardRow->addWidget(new ActivityRewards(activity, RewardSizeEnum::SMALL, false, s_.time));
    rewardRow->addStretch(1);

    auto* status = new QWidget(parent);
    auto* statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(0, 0, 0, 0);
    QLabel* icon = ActivityStatelessWidgets::label(activity.status());
    icon->setToolTip(summaryDateTooltip(activity));
    statusRow->addWidget(icon);
    auto* statusText = new PlainLabel(zentavo::title(activity.status()));
    statusText->setObjectName(QStringLiteral("tid_current_activity_status_") + name);
    statusRow->addWidget(statusText, 1);

    return QList<QWidget*> { first, static_cast<QWidget*>(assigned), rewardCell, status,
        actionCell(activity, parent) };
}

QWidget* MobileParentSelectedUserDashboard::actionCell(const Activity& activity, QWidget* parent)
{
    auto* cell = new QWidget(parent);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addStretch(1);
    if (activity.status() == ActivityStatusEnum::approval_required) {
        const std::optional<Avatar> actor = s_.hub.streams().selectedAvatar.currentValue();
        const QList<Avatar> avatars = avatars_;
        row->addWidget(new ProgressButton(ProgressButton::Params {
            .id = summaryKeyId("global", "reject"),
            .onPressedAsync
            = [this, activity, actor, avatars] { return onRejectActivity(activity, actor, avatars); },
            .styles = ButtonStyles::WARNING(),
            .text = summaryText("global", "reject"),
            .icon = summaryWhiteIcon(summaryReplayGlyph),
            .height = 32,
            .width = 92,
        }));
        row->addWidget(new ProgressButton(ProgressButton::Params {
            .id = summaryKeyId("global", "approve"),
            .onPressedAsync = [this, activity] { return onApproveWithBonus(activity); },
            .styles = ButtonStyles::PINK(),
            .text = summaryText("global", "approve"),
            .icon = summaryWhiteIcon(MaterialGlyph::accessTime),
            .height = 32,
            .width = 92,
        }));
    } else if (activity.status() == ActivityStatusEnum::due
        || activity.status() == ActivityStatusEnum::in_progress
        || activity.status() == ActivityStatusEnum::nearly_done
        || activity.status() == ActivityStatusEnum::rejected) {
        row->addWidget(new ProgressButton(ProgressButton::Params {
            .id = summaryKeyId("global", "complete"),
            .onPressedAsync = [this, activity] { return onCompleteWithBonus(activity); },
            .styles = ButtonStyles::PRIMARY_GREEN(),
            .text = summaryText("global", "complete"),
            .icon = summaryWhiteIcon(summaryTickedCircleGlyph),
            .height = 32,
            .width = 112,
        }));
    }
    row->addStretch(1);
    return cell;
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
    if (status == ActivityStatusEnum::approval_required && !same.isEmpty()) {
        const std::optional<Avatar> actor = s_.hub.streams().selectedAvatar.currentValue();
        const QList<Avatar> avatars = avatars_;
        row->addWidget(new ProgressButton(ProgressButton::Params {
            .id = summaryKeyId("global", "approve_all"),
            .onPressedAsync = [this, same, actor, avatars]() -> QCoro::Task<Outcome<void>> {
                co_await onApproveActivitiesWithoutBonus(same, actor, avatars);
                co_return Outcome<void>::success();
            },
            .styles = ButtonStyles::PINK(),
            .text = summaryText("global", "approve_all"),
            .height = 28,
            .width = 92,
        }));
    }
    return header;
}

QWidget* MobileParentSelectedUserDashboard::card(const Activity& activity, QWidget* parent)
{
    auto* frame = new QWidget(parent);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 8);
    column->addWidget(new GeneralActivityCard(avatars_, activity, s_.time));
    if (activity.status() == ActivityStatusEnum::approval_required) {
        auto* row = new QHBoxLayout;
        const std::optional<Avatar> actor = s_.hub.streams().selectedAvatar.currentValue();
        const QList<Avatar> avatars = avatars_;
        row->addWidget(
            new ProgressButton(ProgressButton::Params {
                .id = summaryKeyId("global", "reject"),
                .onPressedAsync
                = [this, activity, actor, avatars] { return onRejectActivity(activity, actor, avatars); },
                .styles = ButtonStyles::WARNING(),
                .text = summaryText("global", "reject"),
                .icon = summaryWhiteIcon(summaryReplayGlyph),
                .height = 36,
            }),
            1);
        row->addWidget(new ProgressButton(ProgressButton::Params {
                           .id = summaryKeyId("global", "approve"),
                           .onPressedAsync = [this, activity] { return onApproveWithBonus(activity); },
                           .styles = ButtonStyles::PINK(),
                           .text = summaryText("global", "approve"),
                           .icon = summaryWhiteIcon(MaterialGlyph::accessTime),
                           .height = 36,
                       }),
            1);
        column->addLayout(row);
    }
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
    // The record goes along: an occurrence of a schedule has no stored document to read.
    summaryOpenNamed(this, QStringLiteral("MobilePreviewActivity"),
        { { QStringLiteral("activity"), QVariant::fromValue(activity) },
            { QStringLiteral("activityId"), activity.id().value_or(QString()) },
            { QStringLiteral("showAssignees"), true } });
}

QCoro::Task<Outcome<void>> MobileParentSelectedUserDashboard::onCompleteWithBonus(Activity activity)
{
    if (activity.instance().fields().requireEvidence && !isManager()) {
        ToastSink::show(
            summaryText("global", "error_message_evidence_required_can_be_uploaded_only_on_mobile"),
            ToastType::ERROR);
        co_return Outcome<void>::success();
    }
    co_return co_await onApproveWithBonus(std::move(activity));
}

QCoro::Task<Outcome<void>> MobileParentSelectedUserDashboard::onApproveWithBonus(Activity activity)
{
    const QString view = QStringLiteral("ChooseBonusesView");
    // The record itself: today's occurrence of a schedule has no id and no document until it is
    // completed.
    const QVariantMap arguments { { QStringLiteral("activity"), QVariant::fromValue(activity) },
        { QStringLiteral("activityId"), activity.id().value_or(QString()) },
        { QStringLiteral("approveAtOnce"), true } };
    const std::optional<QVariant> result = co_await ScreenOpeners::shared().openView(
        this, view, arguments, ScreenOpeners::Presentation::modalSheet);
    Q_UNUSED(result);
    co_return Outcome<void>::success();
}

QCoro::Task<Outcome<void>> MobileParentSelectedUserDashboard::onRejectActivity(
    Activity activity, std::optional<Avatar> actor, QList<Avatar> avatars)
{
    ActivityService& service = s_.activities;
    const Outcome<void> outcome
        = co_await service.rejectActivity(activity, actor ? &*actor : nullptr, avatars);
    const QString name = activity.instance().displayName();
    if (outcome.ok()) {
        ToastSink::show(
            StringExtensions::inject(summaryText("activity_mobile_widget", "activity_rejected_new"), name));
    } else {
        LogService::instance().warnN(
            QStringLiteral("Rejecting an activity failed: ") + outcome.error().toString());
        ToastSink::show(
            StringExtensions::inject(summaryText("parent_home", "error_activity_not_rejected"), name),
            ToastType::ERROR);
    }
    co_return outcome;
}

QCoro::Task<MobileParentSelectedUserDashboard::ApprovalResult>
MobileParentSelectedUserDashboard::onApproveActivitiesWithoutBonus(
    QList<Activity> activities, std::optional<Avatar> actor, QList<Avatar> avatars)
{
    // Nothing of the screen is read after the waits but through `alive`: it may have closed.
    const std::shared_ptr<bool> alive = alive_;
    ActivityService& service = s_.activities;
    MobileAppRatingService* rating = s_.rating;
    const QList<Bonus> bonuses = s_.hub.streams().listOfBonuses.currentValue().value_or(QList<Bonus> {});
    const QString accountId = this->accountId().value_or(QString());
    const bool manager = isManager();
    std::vector<QCoro::Task<Outcome<void>>> approvals;
    for (const Activity& activity : activities)
        approvals.push_back(service.approveActivity(
            activity, actor ? &*actor : nullptr, bonuses, accountId, manager, avatars));
    ApprovalResult result;
    for (QCoro::Task<Outcome<void>>& approval : approvals) {
        const Outcome<void> outcome = co_await std::move(approval);
        if (outcome.ok())
            ++result.approved;
        else
            ++result.failed;
    }
    if (*alive) {
        if (result.approved > 0)
            ToastSink::show(StringExtensions::inject(
                summaryText("activity_mobile_widget", "n_activity_approved"), qint64(result.approved)));
        if (result.failed > 0)
            ToastSink::show(
                StringExtensions::inject(
                    summaryText("child_details", "error_n_activities_not_approved"), qint64(result.failed)),
                ToastType::ERROR);
    }
    if (rating) {
        if (*alive) {
            const AppRatingPromptType prompt = co_await rating->checkForAppRatingPrompt();
            if (*alive && prompt != AppRatingPromptType::NONE) {
                const QString view = prompt == AppRatingPromptType::INITIAL
                    ? QStringLiteral("InitialAppRatingPrompt")
                    : QStringLiteral("FollowUpAppRatingPrompt");
                const QVariantMap none;
                co_await ScreenOpeners::shared().openView(
                    this, view, none, ScreenOpeners::Presentation::popup);
            }
        }
        if (result.approved > 0) {
            const Outcome<void> counted = co_await rating->addApprovedActivitiesCount(result.approved);
            Q_UNUSED(counted);
        }
    }
    if (*alive)
        updState();
    co_return result;
}

} // namespace zentavo

#include "moc_mobile_parent_selected_user_dashboard.cpp"
