#pragma once

#include "model/account.h"
#include "model/user.h"
#include "widgets/state/base_state.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

namespace zentavo {

struct AccountToolsServices;
class MaterialTabsNew;
class ScreenFrame;
template <class T> class AdvancedTableWidget;

// The staff's tools in tabs: the usage reports, the shared picture gallery, the file storage,
// the ideas-and-issues board and a search of every person who signs in with an e-mail address,
// with a link to each of their families. The first tab comes from the address
// ("system_config_tab"); only the shown tab is built. The families are read once per opening.
class AccountToolsView : public BaseState {
    Q_OBJECT

public:
    static inline const QString tabQueryKey = QStringLiteral("system_config_tab");
    static inline const QString unknownAccount = QStringLiteral("Unknown");
    static constexpr int findUserTab = 4;

    // `address`: the page's address with the query in its fragment ("#/account_tools?…").
    explicit AccountToolsView(
        const AccountToolsServices& services, QString address = {}, QWidget* parent = nullptr);
    ~AccountToolsView() override;

    // The tab an address opens: its "system_config_tab" clamped to the tabs, else the first.
    static int tabFor(const QString& address);

    MaterialTabsNew* tabs() const { return tabs_; }
    int selectedTab() const;
    // Read once per opening; none until then.
    const std::optional<QHash<QString, Account>>& accounts() const { return accounts_; }
    // Null until the families are read and the tab is shown.
    AdvancedTableWidget<User>* usersTable() const;
    // The shown name of a linked family: its name, else "Unknown".
    QString accountName(const QString& accountId) const;

Q_SIGNALS:
    // A family's link was followed.
    void familyOpened(const QString& accountId);

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    QWidget* findUserPage();
    QWidget* makeUsersTable(QWidget* parent);
    QWidget* accountLinks(const User& user, QWidget* parent);
    void openFamily(const QString& accountId);

    const AccountToolsServices& s_;
    const QString address_;
    std::optional<QHash<QString, Account>> accounts_;
    MaterialTabsNew* tabs_ = nullptr;
    // The find-user tab's page and table, while that tab is shown.
    QPointer<ScreenFrame> findUser_;
    QPointer<QWidget> usersTable_;
};

} // namespace zentavo
