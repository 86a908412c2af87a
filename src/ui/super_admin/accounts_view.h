#pragma once

#include "foundation/outcome.h"
#include "model/account.h"
#include "ui/super_admin/users_by_account.h"
#include "widgets/state/base_state.h"

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QSet>
#include <QStringList>

#include <chrono>
#include <optional>

namespace zentavo {

class ScreenFrame;

class AccountService;
struct SuperAdminServices;
template <class T> class AdvancedTableWidget;

// The console's families: every family account with its people's e-mail addresses, when it
// was made, its country and language and its status, searchable and filtered by status
// ("Active" at first), with the staff's actions on a family: edit, suspend, resume, soft
// delete and delete for good; a tap on a row opens the family's own console. The people are
// read once, when the page opens; a family made since then has its own people read when it
// comes. Every action reports a failed write; a pause and a resume are also confirmed.
class AccountsView : public BaseState {
    Q_OBJECT

public:
    static inline const QString page = QStringLiteral("page_accounts");
    static inline const QString activeStatus = QStringLiteral("Active");
    static inline const QString scrollContainerId = QStringLiteral("tid_family_scroll_container");
    // The resume confirmation's button.
    static inline const QString resumeText = QStringLiteral("Resume");
    static constexpr std::chrono::milliseconds updateThrottle { 10'000 };

    explicit AccountsView(const SuperAdminServices& services, QWidget* parent = nullptr);
    ~AccountsView() override;

    // Null until the people are read.
    AdvancedTableWidget<Account>* table() const { return table_; }
    const std::optional<UsersByAccount>& users() const { return users_; }

    // The test id of a family's action button: the prefix and the name, each space of the name
    // a no-break space.
    static QString actionId(const QString& prefix, const QString& name);
    // Red for a test-automation family, else orange for a sandbox; invalid for the others.
    static QColor rowTint(const Account& account);
    static QStringList csvHeader();
    // The name a family is shown by: its name, or its id while it has none (a family still in
    // onboarding), so that rows and dialogs can be told apart.
    static QString shownName(const Account& account);
    QStringList csvRow(const Account& account) const;
    QString statusOf(const Account& account) const;
    // The narrow layout's card of a family.
    QWidget* familyCard(const Account& account, QWidget* parent);

    void dispose() override;

Q_SIGNALS:
    // A row's family was opened.
    void familyOpened(const QString& accountId);

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    void makeTable();
    QList<QWidget*> rowCells(const Account& account, QWidget* parent);
    QWidget* nameCell(const Account& account, QWidget* parent) const;
    QWidget* actionButtons(const Account& account, QWidget* parent);
    // The white glyph of an action button, drawn once per page: every row shows the same few.
    const QIcon& buttonIcon(char32_t glyph);
    void openFamily(const QString& accountId);
    QCoro::Task<void> edit(Account account);
    QCoro::Task<void> suspend(Account account);
    QCoro::Task<void> resume(Account account);
    QCoro::Task<void> softDelete(Account account);
    QCoro::Task<void> hardDelete(Account account);
    // The write, with its failure told in an error toast; a failure keeps a dialog open.
    static QCoro::Task<Outcome<void>> reported(QCoro::Task<Outcome<void>> write);
    // The resume's write, told in a toast once the store took it.
    static QCoro::Task<Outcome<void>> resumed(AccountService& accounts, QString id, QString name);
    // The families made since the people were read, and not yet known to have people: each
    // one's people are read once.
    void noticeFamilies(const QList<Account>& accounts);
    QCoro::Task<void> readFamily(QString accountId);

    const SuperAdminServices& s_;
    std::optional<UsersByAccount> users_;
    // When the read of every person began (the corrected clock), and the families read since.
    qint64 usersReadAtMs_ = 0;
    QSet<QString> familiesRead_;
    ScreenFrame* frame_ = nullptr;
    AdvancedTableWidget<Account>* table_ = nullptr;
    QHash<char32_t, QIcon> buttonIcons_;
};

} // namespace zentavo
