/*
 * Shows the hub's rewards in a searchable table and opens the editor for a new or a tapped one.
 * Data runs in a circle: the hub's list stream feeds the table, the editor's save goes to the
 * reward service, and nothing here changes the rows directly. A row tap and the add button share
 * showRewardDialog(), which tells them apart by whether a reward was passed.
 */
#include "ui/bonuses_and_rewards/rewards_screen_mobile_web.h"

#include "foundation/image_file_name.h"
#include "foundation/loc_key.h"
#include "foundation/table_label.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/reward_service.h"
#include "ui/bonuses_and_rewards/bonuses_and_rewards_services.h"
#include "ui/bonuses_and_rewards/reward_dialog.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/images/image_u.h"
#include "widgets/layout/painted_ground.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/text/clamped_label.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zentavo {

namespace {
// A currency's picture and its amount in its colour, the amount carrying the test id.
QWidget* rewardsAmountCell(const QString& svg, qint64 value, QRgb colour, const QString& id, QWidget* parent)
{
    // The trailing stretch keeps picture and number together at the left edge of a wide column.
    auto* cell = new QWidget(parent);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(ImageU::asset(ImageFileName::getSVG(svg), ImageOptions { .width = 20 }));
    auto* amount = new PlainLabel(QString::number(value), cell);
    amount->setObjectName(id);
    KitTextStyle::boldFace(14, KitPalette::color(colour)).applyTo(amount);
    row->addWidget(amount);
    row->addStretch(1);
    return cell;
}
} // namespace

RewardsScreenMobileWeb::RewardsScreenMobileWeb(const BonusesAndRewardsServices& services, QWidget* parent)
    : QWidget(parent)
    , s_(services)
{
    setObjectName(QStringLiteral("RewardsScreenMobileWeb"));
    // The stream source captures the hub's pointer instead of the screen, so the hub has to
    // outlive the table's subscription.
    SelectedDependenciesService* hub = &s_.hub;
    AdvancedTableParams<Reward> params;
    params.dataStream = [hub](const QList<TableFilter>&) -> std::optional<Stream<QList<Reward>>> {
        const Stream<std::optional<QList<Reward>>> source = hub->streams().listOfRewards.asStream();
        // Each listener gets its own subscription to the hub's stream, and what listen() returns
        // is passed back to the table. Errors and the end of the stream go through unchanged.
        return Stream<QList<Reward>>([source](Stream<QList<Reward>>::Listener listener) {
            return source.listen(Stream<std::optional<QList<Reward>>>::Listener {
                .onData =
                    [listener](const std::optional<QList<Reward>>& rewards) {
                        // No list yet is not the same as an empty list: the first is held back,
                        // the second is passed on and means there are no rewards.
                        if (rewards)
                            listener.data(*rewards);
                    },
                .onError = listener.onError,
                .onDone = listener.onDone,
            });
        });
    };
    params.updateThrottle = std::chrono::milliseconds(0);
    // The column order has to match the widgets desktopTableData() returns: name, tokens, gems.
    // Amounts are handed over as text, and neither amount column is marked sortable; plain text
    // order would put 10 before 9.
    params.columns = {
        CellWidget<Reward> { .columnName = TableLabel::NAME(),
            .getValue = [](const Reward& reward) { return CellValue(reward.displayName()); },
            .sortable = true,
            .defaultSortValue = Pair<int, SortTypeEnum>(0, SortTypeEnum::ASC),
            .width = 3 },
        CellWidget<Reward> { .columnName = TableLabel::TOKENS(),
            .getValue = [](const Reward& reward) { return CellValue(QString::number(reward.tokens())); } },
        CellWidget<Reward> { .columnName = TableLabel::GEMS(),
            .getValue = [](const Reward& reward) { return CellValue(QString::number(reward.gems())); } },
    };
    AdvancedTableViewParams<Reward> view;
    view.desktopRowBuilder
        = [this](const Reward& reward, QWidget* parent) { return desktopTableData(reward, parent); };
    // The task is started and not waited for. Capturing the screen works because the table becomes
    // its descendant through the card, and so is destroyed along with it.
    view.onRowTap = [this](const Reward& reward) { showRewardDialog(reward).then([] {}); };
    view.rowTestId = [](const Reward& reward) {
        // A reward with the id 7 gets the row id "tid_reward_7".
        return std::optional<QString>(QStringLiteral("tid_reward_") + reward.id().value_or(QString()));
    };
    view.tableId = QStringLiteral("rewards_table");
    view.searchBarVisibility = SearchBarVisibilityEnum::EVERYWHERE;
    view.headerActionsBuilder = [this](const QList<Reward>&, const QList<TableFilter>&,
                                    TableColumnFilterChange, QWidget* parent) {
        return new ProgressButton(
            ProgressButton::Params {
                .id = LocKey(QStringLiteral("page_rewards"), QStringLiteral("add_a_reward")).joinedKey(),
                .onPressed = [this] { showRewardDialog(std::nullopt).then([] {}); },
                .styles = ButtonStyles::PRIMARY_OUTLINED(),
                .text = LocKey(QStringLiteral("page_rewards"), QStringLiteral("add_a_reward")).text(),
                .icon = KitIcons::icon(KitIcons::Kind::Add, KitPalette::color(KitPalette::brandBlue)),
                .height = 36,
                .width = 141,
            },
            parent);
    };
    // Both parameter sets are moved into the table, so they have to be complete by now. The table
    // and the card are made without a parent and get one from the layouts below.
    table_ = new AdvancedTableWidget<Reward>(std::move(params), std::move(view), s_.time);
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("rewards_card"));
    PaintedGround::under(card, KitPalette::color(KitPalette::white), 16);
    auto* inner = new QVBoxLayout(card);
    inner->setContentsMargins(16, 16, 16, 16);
    inner->addWidget(table_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(card);
}

RewardsScreenMobileWeb::~RewardsScreenMobileWeb() = default;

// Builds one row's cells in the order of the columns. The test ids carry the display name, for
// example "tid_token_Cinema", so they change when a reward is renamed or its localised default
// differs.
QList<QWidget*> RewardsScreenMobileWeb::desktopTableData(const Reward& reward, QWidget* parent) const
{
    const QString name = reward.displayName();
    // Two lines at most, the second ending in "…" when the name needs more.
    auto* title = new ClampedLabel(name, 2, parent);
    title->setObjectName(QStringLiteral("tid_reward_name_") + name);
    KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(title);
    return {
        title,
        rewardsAmountCell(QStringLiteral("child_style/token.svg"), reward.tokens(), KitPalette::green,
            QStringLiteral("tid_token_") + name, parent),
        rewardsAmountCell(QStringLiteral("child_style/gem.svg"), reward.gems(), KitPalette::brandBlue,
            QStringLiteral("tid_gems_") + name, parent),
    };
}

// The reward is taken by value because a coroutine's reference parameter could dangle once the row
// that was tapped is rebuilt.
QCoro::Task<void> RewardsScreenMobileWeb::showRewardDialog(std::optional<Reward> reward)
{
    // The save action holds the service rather than the screen, so it needs the service to stay
    // alive until the write ends, but not this widget.
    RewardService* rewards = &s_.rewards;
    // The editor closes only once its write succeeded; the table follows the hub's list.
    RewardDialog::SaveAction save = [rewards](Reward edited) -> QCoro::Task<Outcome<void>> {
        // The id picks the call: with one, the stored reward is updated from its request form;
        // without one, as from blank(), the whole record is added.
        if (const std::optional<QString> id = edited.id())
            co_return co_await rewards->update(*id, edited.forRequest());
        co_return co_await rewards->add(edited);
    };
    auto* dialog = new RewardDialog(s_, reward.value_or(RewardDialog::blank()), std::move(save));
    QCoro::Task<std::optional<QVariant>> showing = WidgetExtension::showInModalBottomSheet(this, dialog);
    // The sheet's result is not used, since a saved or deleted reward reaches the table through
    // the hub's stream.
    co_await std::move(showing);
}

} // namespace zentavo

#include "moc_rewards_screen_mobile_web.cpp"
