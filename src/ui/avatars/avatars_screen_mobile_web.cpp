/*
 * Shows the members as a table whose rows come from one live stream, while three more streams feed
 * the cells with modes, balances and the account's currency. The constructor builds the table, and
 * postInit() then subscribes; each delivery stores its value in a member and asks the table to
 * refresh its rows. rowCells() reads those members whenever a row is drawn, through modesOf() and
 * balanceTexts(), so the streams may deliver in any order. The table must exist before postInit()
 * runs, because the callbacks use it without a null check. dispose() turns the callbacks off
 * through a shared flag.
 */
#include "ui/avatars/avatars_screen_mobile_web.h"

#include "foundation/image_file_name.h"
#include "foundation/loc_key.h"
#include "foundation/user_type.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/account.h"
#include "model/friendly_token_gems.h"
#include "ui/avatars/add_user_dialog.h"
#include "ui/avatars/avatars_services.h"
#include "widgets/chips/modes_text_widget.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/images/image_u.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/table/hub_list_table.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zentavo {

namespace {

// The text is resolved at the call and returned as a plain string, so the column titles keep the
// wording looked up when the constructor ran.
QString usersText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

QLabel* usersLine(const QString& shown, const QString& id, QWidget* parent)
{
    auto* label = new PlainLabel(shown, parent);
    label->setObjectName(id);
    KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)).applyTo(label);
    return label;
}

QLabel* balanceIcon(const QString& svg, QWidget* parent)
{
    // The image is created without a parent, so the label is handed to the cell explicitly on the
    // next line, and Qt then deletes it together with that cell.
    QLabel* label = ImageU::asset(ImageFileName::getSVG(svg), ImageOptions { .height = 20, .width = 20 });
    label->setParent(parent);
    return label;
}

} // namespace

// Only a reference to the services is kept, and the same reference goes on to the add-user dialog,
// so the struct must outlive both widgets.
AvatarsScreenMobileWeb::AvatarsScreenMobileWeb(const AvatarsServices& services, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
{
    setObjectName(QStringLiteral("AvatarsScreenMobileWeb"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    AdvancedTableParams<Avatar> params;
    params.dataStream = HubListTable::rows(s_.hub.streams().listOfAvatars);
    params.updateThrottle = std::chrono::milliseconds(0);
    // The order here has to match the list rowCells() returns: name, role, balance, modes. The
    // first two columns supply a value and can be sorted; the last two supply none and are filled
    // by rowCells() alone.
    params.columns = {
        CellWidget<Avatar> { .columnName = usersText("global", "name"),
            .filterType = FilterTypeEnum::ENUM,
            .getValue = [](const Avatar& avatar) { return CellValue(avatar.name()); },
            .sortable = true,
            .defaultSortValue = Pair<int, SortTypeEnum>(0, SortTypeEnum::ASC),
            // People by name as a person reads them: "dana" with the D's, not after "Mia".
            .sortComparator =
                [](const CellValue& a, const CellValue& b) {
                    // Case decides only between names that are otherwise equal. "dana" against
                    // "Mia" is settled by the first comparison and gives -1; "Dana" against "dana"
                    // ties there, and the exact comparison puts the capital first, again -1.
                    // Without the second step such a pair would count as equal and have no order
                    // of its own.
                    const int byName = a.toString().compare(b.toString(), Qt::CaseInsensitive);
                    const int exact = a.toString().compare(b.toString(), Qt::CaseSensitive);
                    const int c = byName != 0 ? byName : exact;
                    // QString::compare promises only a sign, not a size, so the result is reduced
                    // to -1, 0 or 1.
                    return (c > 0) - (c < 0);
                },
            .width = 0.8 },
        CellWidget<Avatar> { .columnName = usersText("page_group_view", "user_type"),
            .filterType = FilterTypeEnum::ENUM,
            .getValue = [](const Avatar& avatar) { return CellValue(title(avatar.userType())); },
            .sortable = true,
            .width = 0.8 },
        CellWidget<Avatar> { .columnName = usersText("global", "current_balance"), .width = 1.0 },
        CellWidget<Avatar> { .columnName = usersText("global", "modes"), .width = 1.5 },
    };
    AdvancedTableViewParams<Avatar> view;
    // The builder captures the screen and not its data, so a refreshed row picks up the modes,
    // balances and currency held at that moment.
    view.desktopRowBuilder
        = [this](const Avatar& avatar, QWidget* parent) { return rowCells(avatar, parent); };
    // Opening the settings is not awaited: the tap handler returns at once and the empty
    // continuation ignores the outcome.
    view.onRowTap = [this](const Avatar& avatar) {
        ScreenOpeners::shared()
            .openMobileAvatarSettingsView(
                this, MobileAvatarSettingsArgs { .index = 0, .avatarId = avatar.id() })
            .then([] {});
    };
    view.tableId = QStringLiteral("avatars_table");
    view.rowHeight = 64;
    view.searchBarVisibility = SearchBarVisibilityEnum::EVERYWHERE;
    view.headerActionsBuilder
        = [this](const QList<Avatar>&, const QList<TableFilter>&, TableColumnFilterChange, QWidget* parent) {
              return HubListTable::addButton(this,
                  HubListTable::AddButton {
                      .id = LocKey(QStringLiteral("global"), QStringLiteral("add_user")).joinedKey(),
                      .text = usersText("global", "add_user"),
                      .width = 200,
                      .add = [this] { return addUser(); },
                  },
                  parent);
          };
    table_ = new AdvancedTableWidget<Avatar>(std::move(params), std::move(view), s_.time);
    HubListTable::placeInPanel(this, table_, QStringLiteral("avatars_panel"), true);
}

AvatarsScreenMobileWeb::~AvatarsScreenMobileWeb()
{
    // While the destructor runs, this virtual call resolves to this class's own dispose(), not to
    // an override further down.
    dispose();
}

void AvatarsScreenMobileWeb::dispose()
{
    // Cleared before the base class tears down, so a delivery arriving during that work already
    // returns early.
    listening_ = false;
    BaseState::dispose();
}

QCoro::Task<void> AvatarsScreenMobileWeb::postInit()
{
    // Set before the first listen(), since a value delivered during the subscription itself would
    // otherwise be dropped by the guards below.
    listening_ = true;
    HubStreams& streams = s_.hub.streams();
    // The rows come from the table's own subscription; these only refresh the cells they feed.
    streams.listOfProfiles.listen(this, [this](const std::optional<QList<Profile>>& modes) {
        if (!listening_)
            return;
        // A stream without a value counts as no modes, which leaves the mode cells empty.
        modes_ = modes.value_or(QList<Profile> {});
        table_->refreshRows();
    });
    streams.avatarsBalances.listen(
        this, [this](const std::optional<QHash<QString, ActivityReward>>& balances) {
            if (!listening_)
                return;
            // Kept as an optional, unlike the modes: balanceTexts() tests for the missing value
            // itself.
            balances_ = balances;
            table_->refreshRows();
        });
    streams.selectedAccount.listen(this, [this](const std::optional<Account>& account) {
        if (!listening_)
            return;
        currency_ = account ? std::optional<CurrencyEnum>(account->currency()) : std::nullopt;
        table_->refreshRows();
    });
    co_return;
}

QList<Profile> AvatarsScreenMobileWeb::modesOf(const Avatar& avatar) const
{
    QList<Profile> linked;
    for (const Profile& mode : modes_) {
        // The result keeps the order of the profile list and is empty until that list has arrived.
        if (mode.isAvatarRegistered(avatar.id()))
            linked.append(mode);
    }
    return linked;
}

QStringList AvatarsScreenMobileWeb::balanceTexts(const Avatar& avatar) const
{
    // Three empty strings and not an empty list, because rowCells() reads indexes 0 to 2
    // unconditionally.
    if (!balances_ || !balances_->contains(avatar.id()))
        return { QString(), QString(), QString() };
    // QHash::value() returns a copy, which the const reference keeps alive until the method ends.
    // Money is formatted as USD while no account is known; the account's arrival refreshes the
    // rows with its own currency.
    const ActivityReward& balance = balances_->value(avatar.id());
    return {
        FriendlyTokenGems::toFriendlyPoints(balance.tokens()),
        FriendlyTokenGems::toFriendlyPoints(balance.gems()),
        FriendlyTokenGems::toFriendlyMoneyPoints(balance.poketMoney(), currency_.value_or(CurrencyEnum::USD)),
    };
}

QList<QWidget*> AvatarsScreenMobileWeb::rowCells(const Avatar& avatar, QWidget* parent)
{
    auto* nameCell = new QWidget(parent);
    auto* nameRow = new QHBoxLayout(nameCell);
    nameRow->setContentsMargins(0, 0, 0, 0);
    nameRow->setSpacing(8);
    nameRow->addWidget(
        new AvatarImageWidgetNew(AvatarImageWidgetNew::Params { .avatar = avatar, .size = 40 }, nameCell));
    QLabel* name = usersLine(avatar.name(), QStringLiteral("tid_avatar_name_") + avatar.name(), nameCell);
    // With its width hint ignored, a long name cannot widen the cell; the label takes whatever the
    // picture leaves over.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    nameRow->addWidget(name, 1);

    auto* typeCell = new QWidget(parent);
    auto* typeRow = new QHBoxLayout(typeCell);
    typeRow->setContentsMargins(0, 0, 0, 0);
    typeRow->addWidget(usersLine(
        title(avatar.userType()), QStringLiteral("tid_avatar_user_type_") + avatar.name(), typeCell));

    const QStringList amounts = balanceTexts(avatar);
    auto* balanceCell = new QWidget(parent);
    auto* balanceRow = new QHBoxLayout(balanceCell);
    balanceRow->setContentsMargins(0, 0, 0, 0);
    balanceRow->setSpacing(4);
    const QStringList icons { QStringLiteral("child_style/token.svg"), QStringLiteral("child_style/gem.svg"),
        QStringLiteral("child_style/piggy.svg") };
    const QStringList ids { QStringLiteral("tid_balance_tokens"), QStringLiteral("tid_balance_gems"),
        QStringLiteral("tid_balance_money") };
    // The icons, ids and amounts are parallel lists, so a new balance kind has to be added at the
    // same position in all of them and in balanceTexts(). The ids carry no member name and recur
    // in every row, so a lookup must start from one row's cell.
    for (int i = 0; i < 3; ++i) {
        balanceRow->addWidget(balanceIcon(icons.at(i), balanceCell));
        balanceRow->addWidget(usersLine(amounts.at(i), ids.at(i), balanceCell));
        balanceRow->addSpacing(6);
    }
    balanceRow->addStretch(1);

    // The chips wrap like words from the top of their box: the box is centred in the row's
    // height, as the other cells' texts are.
    auto* modesCell = new QWidget(parent);
    auto* modesColumn = new QVBoxLayout(modesCell);
    modesColumn->setContentsMargins(0, 0, 0, 0);
    auto* chips = new ModesTextWidget(modesOf(avatar), modesCell);
    chips->setObjectName(QStringLiteral("tid_assigned_modes_") + avatar.name());
    modesColumn->addStretch(1);
    modesColumn->addWidget(chips);
    modesColumn->addStretch(1);
    return { nameCell, typeCell, balanceCell, modesCell };
}

QCoro::Task<void> AvatarsScreenMobileWeb::addUser()
{
    // The wizard's result is not used: a new member arrives through the live avatar list.
    QCoro::Task<std::optional<QVariant>> showing = WidgetExtension::showInPopup(this, new AddUserDialog(s_));
    // Suspends here until the popup's task finishes; the value it yields is discarded.
    co_await std::move(showing);
}

} // namespace zentavo

#include "moc_avatars_screen_mobile_web.cpp"
