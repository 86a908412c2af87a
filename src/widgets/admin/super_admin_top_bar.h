#pragma once

#include "foundation/outcome.h"
#include "foundation/value_stream_controller.h"
#include "model/account.h"
#include "model/user.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class QHBoxLayout;

namespace zentavo {

class AccountService;
class MobileConfirmDialog;
class GlobalDataHolder;
class SelectedDependenciesService;
class TimeService;

// The thin amber strip a member of staff sees at the top of the web application. Over a
// family's screens (`accountView`) it names the family, shows its state at a glance (zone,
// sandbox, onboarding, soft deletion, suspension), links back to the family list, copies the
// account id and lifts a suspension; on the console's own pages it shows the console's title.
// Both end with who is signed in and a sign-out.
class SuperAdminTopBar : public QWidget {
    Q_OBJECT

public:
    struct Services {
        GlobalDataHolder& holder;
        SelectedDependenciesService& hub;
        TimeService& time;
        AccountService& accounts;
    };

    static constexpr int barHeight = 32;
    static inline const QString familiesRoute = QStringLiteral("/accounts");
    static inline const QString noAccountText = QStringLiteral("No account selected");
    static inline const QString logOutReason = QStringLiteral("User was log out");

    SuperAdminTopBar(bool accountView, const Services& services, QWidget* parent = nullptr);
    ~SuperAdminTopBar() override;

    // The city of a zone name: after the last "/", with "_" read as a space.
    static QString timezoneCity(const QString& zone);
    // "The access for <name> has been restored."
    static QString restoredText(const QString& name);

    const std::optional<Account>& account() const { return account_; }
    // The badges' texts, in order.
    QStringList badges() const;

    // The restore of the account's suspension: asks first, then writes; the success toast
    // only once the write succeeded, an error toast otherwise.
    QCoro::Task<Outcome<void>> showConfirmRestoreDialog(Account account);

private:
    static MobileConfirmDialog* makeRestoreDialog(const QString& name);
    static void reportRestore(const Outcome<void>& written, const QString& name);
    void rebuild();
    QWidget* buildAccountSection();
    void addUserSection(QHBoxLayout* row);

    bool accountView_;
    const Services& services_;
    std::optional<Account> account_;
    std::optional<User> user_;
    ValueStreamController<User>::Handle userListener_;
    ValueStreamController<Account>::Handle accountListener_;
    QWidget* content_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace zentavo
