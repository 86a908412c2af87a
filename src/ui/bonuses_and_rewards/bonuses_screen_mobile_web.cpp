#include "ui/bonuses_and_rewards/bonuses_screen_mobile_web.h"

#include "foundation/image_file_name.h"
#include "foundation/loc_key.h"
#include "foundation/table_label.h"
#include "foundation/time_service.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/bonus_service.h"
#include "ui/bonuses_and_rewards/bonus_dialog.h"
#include "ui/bonuses_and_rewards/bonuses_and_rewards_services.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/images/activity_image_widget_new.h"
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
constexpr int bonusesPictureSide = 56;

// A currency's picture and its amount text in its colour, the text carrying the test id.
QWidget* bonusesAmountCell(
    const QString& svg, const QString& text, QRgb colour, const QString& id, QWidget* parent)
{
    auto* cell = new QWidget(parent);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(ImageU::asset(ImageFileName::getSVG(svg), ImageOptions { .width = 20 }));
    auto* amount = new PlainLabel(text, cell);
    amount->setObjectName(id);
    KitTextStyle::boldFace(14, KitPalette::color(colour)).applyTo(amount);
    row->addWidget(amount);
    row->addStretch(1);
    return cell;
}
} // namespace

BonusesScreenMobileWeb::BonusesScreenMobileWeb(const BonusesAndRewardsServices& services, QWidget* parent)
    : QWidget(parent)
    , s_(services)
{
    setObjectName(QStringLiteral("BonusesScreenMobileWeb"));
    SelectedDependenciesService* hub = &s_.hub;
    AdvancedTableParams<Bonus> params;
    params.dataStream = [hub](const QList<TableFilter>&) -> std::optional<Stream<QList<Bonus>>> {
        const Stream<std::optional<QList<Bonus>>> source = hub->streams().listOfBonuses.asStream();
        return Stream<QList<Bonus>>([source](Stream<QList<Bonus>>::Listener listener) {
            return source.listen(Stream<std::optional<QList<Bonus>>>::Listener {
                .onData =
                    [listener](const std::optional<QList<Bonus>>& bonuses) {
                        if (bonuses)
                            listener.data(*bonuses);
                    },
                .onError = listener.onError,
                .onDone = listener.onDone,
            });
        });
    };
    params.updateThrottle = std::chrono::milliseconds(0);
    params.columns = {
        CellWidget<Bonus> { .columnName = TableLabel::NAME(),
            .getValue = [](const Bonus& bonus) { return CellValue(bonus.displayName()); },
            .sortable = true,
            .defaultSortValue = Pair<int, SortTypeEnum>(0, SortTypeEnum::ASC),
            .width = 3 },
        CellWidget<Bonus> { .columnName = TableLabel::TOKENS(),
            .getValue
            = [](const Bonus& bonus) { return CellValue(percentageText(bonus.multiplierTokens())); } },
        CellWidget<Bonus> { .columnName = TableLabel::GEMS(),
            .getValue
            = [](const Bonus& bonus) { return CellValue(percentageText(bonus.multiplierGems())); } },
        CellWidget<Bonus> { .columnName = TableLabel::DESCRIPTION(),
            .getValue = [](const Bonus& bonus) { return CellValue(bonus.displayDescription()); },
            .width = 3 },
    };
    AdvancedTableViewParams<Bonus> view;
    view.desktopRowBuilder
        = [this](const Bonus& bonus, QWidget* parent) { return desktopTableData(bonus, parent); };
    view.onRowTap = [this](const Bonus& bonus) { showBonusDialog(bonus).then([] {}); };
    view.rowTestId = [](const Bonus& bonus) {
        return std::optional<QString>(QStringLiteral("tid_bonus_") + bonus.id().value_or(QString()));
    };
    view.tableId = QStringLiteral("bonuses_table");
    view.searchBarVisibility = SearchBarVisibilityEnum::EVERYWHERE;
    view.rowHeight = bonusesPictureSide + 16;
    view.headerActionsBuilder
        = [this](const QList<Bonus>&, const QList<TableFilter>&, TableColumnFilterChange, QWidget* parent) {
              return new ProgressButton(
                  ProgressButton::Params {
                      .id = LocKey(QStringLiteral("page_bonuses"), QStringLiteral("add_a_bonus")).joinedKey(),
                      .onPressed = [this] { showBonusDialog(std::nullopt).then([] {}); },
                      .styles = ButtonStyles::PRIMARY_OUTLINED(),
                      .text = LocKey(QStringLiteral("page_bonuses"), QStringLiteral("add_a_bonus")).text(),
                      .icon = KitIcons::icon(KitIcons::Kind::Add, KitPalette::color(KitPalette::brandBlue)),
                      .height = 36,
                      .width = 132,
                  },
                  parent);
          };
    table_ = new AdvancedTableWidget<Bonus>(std::move(params), std::move(view), s_.time);
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("bonuses_card"));
    PaintedGround::under(card, KitPalette::color(KitPalette::white), 16);
    auto* inner = new QVBoxLayout(card);
    inner->setContentsMargins(16, 16, 16, 16);
    inner->addWidget(table_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(card);
}

BonusesScreenMobileWeb::~BonusesScreenMobileWeb() = default;

QString BonusesScreenMobileWeb::percentageText(qint64 multiplier)
{
    return (multiplier >= 1 ? QStringLiteral("+") : QString()) + QString::number(multiplier)
        + QLatin1Char('%');
}

QList<QWidget*> BonusesScreenMobileWeb::desktopTableData(const Bonus& bonus, QWidget* parent) const
{
    const QString name = bonus.displayName();
    auto* nameCell = new QWidget(parent);
    nameCell->setObjectName(QStringLiteral("tid_bonus_name_") + name);
    auto* nameRow = new QHBoxLayout(nameCell);
    nameRow->setContentsMargins(0, 0, 0, 0);
    nameRow->setSpacing(8);
    auto* picture = new ActivityImageWidgetNew(
        ActivityImageWidgetNew::Params { .image = bonus.fields().img, .borderRadius = 16, .noBorder = true });
    picture->setFixedSize(bonusesPictureSide, bonusesPictureSide);
    nameRow->addWidget(picture);
    // Two lines at most, the second ending in "…" when the name needs more.
    auto* title = new ClampedLabel(name, 2, nameCell);
    KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(title);
    nameRow->addWidget(title, 1);

    auto* description = new PlainLabel(bonus.displayDescription(), parent);
    description->setObjectName(QStringLiteral("tid_bonus_description_") + name);
    description->setWordWrap(true);
    description->setMaximumHeight(3 * description->fontMetrics().lineSpacing() + 4);
    return {
        nameCell,
        bonusesAmountCell(QStringLiteral("child_style/token.svg"), percentageText(bonus.multiplierTokens()),
            KitPalette::green, QStringLiteral("tid_tokens_") + name, parent),
        bonusesAmountCell(QStringLiteral("child_style/gem.svg"), percentageText(bonus.multiplierGems()),
            KitPalette::brandBlue, QStringLiteral("tid_gems_") + name, parent),
        description,
    };
}

QCoro::Task<void> BonusesScreenMobileWeb::showBonusDialog(std::optional<Bonus> bonus)
{
    BonusService* bonuses = &s_.bonuses;
    TimeService* time = &s_.time;
    // The editor closes only once its write succeeded; the table follows the hub's list.
    BonusDialog::SaveAction save = [bonuses, time](Bonus edited) -> QCoro::Task<Outcome<void>> {
        if (const std::optional<QString> id = edited.id())
            co_return co_await bonuses->update(*id, edited.forRequest());
        co_return co_await bonuses->add(
            edited.copyWith({ .startAt = std::optional<Timestamp>(time->now()) }));
    };
    auto* dialog = new BonusDialog(s_, bonus.value_or(BonusDialog::blank()), std::move(save));
    QCoro::Task<std::optional<QVariant>> showing = WidgetExtension::showInModalBottomSheet(this, dialog);
    co_await std::move(showing);
}

} // namespace zentavo

#include "moc_bonuses_screen_mobile_web.cpp"
