/*
 * Puts five tools behind tabs and runs the last of them, the search of users, itself. That search
 * needs two things which can come in either order: the accounts loaded by postInit() and the page
 * made when its tab is shown. If the accounts are there first, findUserPage() places the table at
 * once; otherwise the spinner stays until build() places it. The table's callbacks turn account
 * ids into names through accountName(), and a followed link ends in openFamily().
 */
#include "ui/account_tools/account_tools_view.h"

#include "foundation/loc_key.h"
#include "foundation/table_label.h"
#include "services/account_service.h"
#include "services/user_service.h"
#include "ui/account_tools/account_report_view.h"
#include "ui/account_tools/account_tools_services.h"
#include "ui/account_tools/fire_files_edit_table.h"
#include "ui/account_tools/image_gallery_view.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/layout/material_tabs_new.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/waiting/spinner_widget.h"

#include <QPointer>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace zentavo {

namespace {

// Must equal the number of tabs listed in the constructor, since tabFor() works out its answer
// from this count alone. The last index, 4, is findUserTab.
constexpr int toolsTabCount = 5;

QString toolsText(const char* key, const char* page = "page_super_admin")
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// A flag as words, not as the stored true or false.
QString toolsFlag(bool value)
{
    return LocKey(QStringLiteral("global"), value ? QStringLiteral("yes") : QStringLiteral("no")).text();
}

// The text can be selected with the mouse, so that an e-mail address or a name can be copied out
// of a row.
PlainLabel* toolsCell(const QString& text, QWidget* parent)
{
    auto* label = new PlainLabel(text, parent);
    KitTextStyle::regular(13, KitPalette::color(KitPalette::darkText)).applyTo(label);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

AccountToolsView::AccountToolsView(const AccountToolsServices& services, QString address, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , address_(std::move(address))
{
    setObjectName(QStringLiteral("AccountToolsView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new RoundedBox(
        KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), 24, this);
    panel->setObjectName(QStringLiteral("account_tools_panel"));
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(12, 12, 12, 12);
    outer->addWidget(panel);

    // s_ is a reference, so this is the address of the caller's own services object and not of a
    // member here. That object has to outlive the view and the tabs' pages.
    const AccountToolsServices* s = &s_;
    // Titles and views are matched by position, so a new tab needs an entry at the same place in
    // both lists. The views are functions, which lets a page be built when it is needed.
    tabs_ = new MaterialTabsNew(
        MaterialTabsNew::Params {
            .tabs = {
                MaterialTab { .title = toolsText("summary_report") },
                MaterialTab { .title = toolsText("image_gallery") },
                MaterialTab { .title = toolsText("tab_fire_files") },
                MaterialTab { .title = toolsText("menu_ideas_and_issues", "drawer_mobile") },
                MaterialTab { .title = toolsText("find_user") },
            },
            .views = {
                [s]() -> QWidget* { return new AccountReportView(*s); },
                [s]() -> QWidget* { return new ImageGalleryView(*s); },
                [s]() -> QWidget* { return new FireFilesEditTable(*s); },
                []() -> QWidget* {
                    // The board is made by name through the shared screen openers. If they give no
                    // view, an empty widget takes its place, so that the tab still gets a page;
                    // release() hands the board over to the caller.
                    std::unique_ptr<QWidget> board
                        = ScreenOpeners::shared().makeView(QStringLiteral("IdeasAndIssuesScreenMobileWeb"), {});
                    return board ? board.release() : new QWidget;
                },
                [this]() -> QWidget* { return findUserPage(); },
            },
            .scrollable = true,
            .queryKey = tabQueryKey,
            .address = address_,
        },
        panel);
    tabs_->setObjectName(QStringLiteral("account_tools_tabs"));
    inner->addWidget(tabs_);
}

AccountToolsView::~AccountToolsView()
{
    // Called here, while this class's own members still exist; by the time the base class's
    // destructor runs they are gone.
    dispose();
}

// Works without a view: the blank tabs only supply the count, and the key and address go through
// the tab widget's own index lookup.
int AccountToolsView::tabFor(const QString& address)
{
    MaterialTabsNew::Params params;
    params.tabs = QList<MaterialTab>(toolsTabCount);
    params.queryKey = tabQueryKey;
    params.address = address;
    return MaterialTabsNew::getTabIndex(params);
}

AdvancedTableWidget<User>* AccountToolsView::usersTable() const
{
    // The cast holds because makeUsersTable() is the only place that stores a table in this
    // pointer. When that table is deleted, the QPointer becomes null and so does the result.
    return static_cast<AdvancedTableWidget<User>*>(usersTable_.data());
}

int AccountToolsView::selectedTab() const
{
    return tabs_->selectedIndex();
}

QCoro::Task<void> AccountToolsView::postInit()
{
    // The view may be destroyed while the accounts are being read, so the guard is taken before
    // the wait and tested before any member is touched.
    const QPointer<AccountToolsView> self(this);
    AccountService& accounts = s_.accounts;
    const std::optional<QList<Account>> all = co_await accounts.accountsFuture();
    if (!self)
        co_return;
    QHash<QString, Account> byId;
    // No result is treated as an empty list. The map is then still set, so the search opens, and
    // linked families show as "Unknown". If an id came twice, the later account would win.
    for (const Account& account : all.value_or(QList<Account> {}))
        byId.insert(account.id(), account);
    updState([this, byId] { accounts_ = byId; });
}

void AccountToolsView::build()
{
    // Stops while the accounts are missing, while the find-user tab is not shown, or when its
    // table already exists. The last test keeps later rebuilds from replacing a table that is in
    // use.
    if (!accounts_ || !findUser_ || usersTable_)
        return;
    // The find-user tab is shown: its table replaces the spinner.
    findUser_->showContent(makeUsersTable(findUser_));
}

// An account that is found gives its name even if that is empty; "Unknown" stands for an id that
// is not in the map, or for a map not read yet. accountLinks() handles the empty name itself.
QString AccountToolsView::accountName(const QString& accountId) const
{
    if (accounts_) {
        const auto found = accounts_->constFind(accountId);
        if (found != accounts_->constEnd())
            return found->name();
    }
    return unknownAccount;
}

QWidget* AccountToolsView::findUserPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("find_user_page"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(10, 10, 10, 10);
    // Forgets the table of an earlier page, which would otherwise make build() believe that this
    // new page has its table already.
    usersTable_ = nullptr;
    // The tab's view goes when another tab is chosen, and the table with it.
    findUser_ = new ScreenFrame(page);
    findUser_->spinner()->setObjectName(QStringLiteral("find_user_loading"));
    column->addWidget(findUser_);
    // With the accounts already read, the table goes in at once. Otherwise the frame keeps its
    // spinner and build() fills it later.
    if (accounts_)
        findUser_->showContent(makeUsersTable(findUser_));
    return page;
}

QWidget* AccountToolsView::makeUsersTable(QWidget* parent)
{
    UserService* users = &s_.users;
    AdvancedTableParams<User> params;
    // The filters are not passed on to the service: the same stream of users is opened whichever
    // are set.
    params.dataStream = [users](const QList<TableFilter>&) -> std::optional<Stream<QList<User>>> {
        return users->usersWithEmailsStream();
    };
    // Five columns, in the order of the cells that the desktop row builder returns. Those with
    // only a name set no getter here; their text comes from the row builders.
    params.columns = {
        CellWidget<User> { .columnName = toolsText("email_field_name", "page_group_view"),
            .filterType = FilterTypeEnum::ENUM,
            .getValue = [](const User& u) { return CellValue(u.email().value_or(QString())); } },
        CellWidget<User> { .columnName = TableLabel::NAME() },
        CellWidget<User> { .columnName = TableLabel::EMAIL_VERIFIED() },
        CellWidget<User> { .columnName = TableLabel::PIN_DEFINED() },
        // Found by the linked families' names and ids.
        CellWidget<User> { .columnName = TableLabel::ACCOUNTS(),
            .getValue =
                [this](const User& u) {
                    // Two values for each linked family, so a user with two families gives four:
                    // name, id, name, id.
                    CellValue::List values;
                    for (const QString& id : u.accountsMap().keys()) {
                        values.push_back(CellValue(accountName(id)));
                        values.push_back(CellValue(id));
                    }
                    return CellValue(std::move(values));
                },
            .width = 1.5 },
    };
    AdvancedTableViewParams<User> view;
    view.desktopRowBuilder = [this](const User& u, QWidget* row) {
        return QList<QWidget*> { toolsCell(u.email().value_or(QString()), row), toolsCell(u.name(), row),
            toolsCell(toolsFlag(u.emailVerified()), row), toolsCell(toolsFlag(u.hasPin()), row),
            accountLinks(u, row) };
    };
    view.rowTestId
        = [](const User& u) { return std::optional<QString>(QStringLiteral("tid_user_row_") + u.id()); };
    view.tableId = QStringLiteral("find_user_table");
    view.searchBarVisibility = SearchBarVisibilityEnum::EVERYWHERE;
    view.rowHeight = 56;
    view.mobile.cardRowsBuilder = [this](const User& u) {
        // Two rows of three cells, the last one left empty to fill its row. The contents are built
        // later, so each callback holds its own copy of the user.
        return QList<QList<CardCell>> {
            { CardCell { .label = toolsText("email_field_name", "page_group_view"),
                  .content
                  = [u](QWidget* p) -> QWidget* { return toolsCell(u.email().value_or(QString()), p); } },
                CardCell { .label = TableLabel::NAME(),
                    .content = [u](QWidget* p) -> QWidget* { return toolsCell(u.name(), p); } },
                CardCell { .label = TableLabel::ACCOUNTS(),
                    .content = [this, u](QWidget* p) { return accountLinks(u, p); } } },
            { CardCell { .label = TableLabel::EMAIL_VERIFIED(),
                  .content
                  = [u](QWidget* p) -> QWidget* { return toolsCell(toolsFlag(u.emailVerified()), p); } },
                CardCell { .label = TableLabel::PIN_DEFINED(),
                    .content = [u](QWidget* p) -> QWidget* { return toolsCell(toolsFlag(u.hasPin()), p); } },
                CardCell {} },
        };
    };
    auto* table = new AdvancedTableWidget<User>(std::move(params), std::move(view), s_.time, parent);
    table->setObjectName(QStringLiteral("find_user_table_widget"));
    // Remembered for usersTable() and for the test in build(), whichever of the two callers asked
    // for the table.
    usersTable_ = table;
    return table;
}

QWidget* AccountToolsView::accountLinks(const User& user, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // A link in the table's own face, underlined in the brand blue.
    KitTextStyle linkStyle = KitTextStyle::regular(13, KitPalette::color(KitPalette::brandBlue));
    linkStyle.underline = true;
    // The links' callbacks test this guard, so a click does nothing once the view is gone.
    const QPointer<AccountToolsView> self(this);
    for (const QString& id : user.accountsMap().keys()) {
        // A family without a name yet shows its id, so that its link can be seen and followed.
        const QString name = accountName(id);
        // A name of nothing but spaces counts as missing too and gives way to the id. A family not
        // in the map reads "Unknown" instead, and the tooltip still tells its id.
        auto* text = new PlainLabel(name.trimmed().isEmpty() ? id : name);
        linkStyle.applyTo(text);
        auto* link = new InkWellT(
            text,
            [self, id] {
                if (self)
                    self->openFamily(id);
            },
            QStringLiteral("tid_account_link_") + id, box);
        link->setCursor(Qt::PointingHandCursor);
        link->setToolTip(id);
        column->addWidget(link, 0, Qt::AlignLeft);
    }
    return box;
}

void AccountToolsView::openFamily(const QString& accountId)
{
    // The signal goes out first and does not depend on a navigator, so listeners hear of the click
    // even when there is none. With one, the id "abc" opens "/main?a=abc".
    Q_EMIT familyOpened(accountId);
    // The web router selects the address's account for staff.
    if (Navigator* navigator = NavigationService::instance().context())
        navigator->pushNamed(QStringLiteral("/main?a=") + accountId);
}

} // namespace zentavo

#include "moc_account_tools_view.cpp"
