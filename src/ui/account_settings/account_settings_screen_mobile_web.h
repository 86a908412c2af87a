#pragma once

#include "foundation/value_stream_controller.h"
#include "model/account.h"
#include "model/avatar.h"
#include "model/user.h"
#include "ui/account_settings/settings_view_enum.h"
#include "widgets/state/base_state.h"

#include <QHash>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace zentavo {

class ScreenFrame;

struct AccountSettingsServices;
class InputDropdownFieldBase;
class InputField;
class SwitchField;

// The family account's own settings: name, language, referral link, managers, exchange rates
// and currency, and for staff the creation date, the steps per token and the feature switches.
// There is no save button: each control writes its own field as soon as a value passes the
// field's checks and differs from the stored one, and waits for the write; a refused write
// shows its error. The delete button suspends the account from today and signs out, once the
// store has the mark.
class AccountSettingsScreenMobileWeb : public BaseState {
    Q_OBJECT

public:
    static constexpr int nameMaxLength = 50;
    static constexpr int stepsMin = 1;
    static constexpr int stepsMax = 1000;
    static constexpr int deleteCountdownSeconds = 10;

    AccountSettingsScreenMobileWeb(
        const AccountSettingsServices& services, SettingsViewEnum view, QWidget* parent = nullptr);
    ~AccountSettingsScreenMobileWeb() override;

    SettingsViewEnum view() const { return view_; }
    const std::optional<Account>& account() const { return account_; }
    // The referral address of a code on the product's web site (one "/" before "?r=" whether
    // or not the site's address ends with one); "" without a code, which is no link.
    static QString referralLink(const QString& code);
    // Managers with an e-mail first, by e-mail, then those without, in the hub's order.
    static QList<std::pair<Avatar, std::optional<QString>>> managersInOrder(
        const QList<Avatar>& avatars, const QList<User>& users);

    void dispose() override;

Q_SIGNALS:
    // A write finished: the fields written and whether the store took them.
    void written(const QStringList& keys, bool ok);
    // The account was suspended and the sign-out started.
    void accountDeleted();

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    void makeForm();
    void refresh();
    QWidget* detailsSection(QWidget* parent);
    QWidget* managersSection(QWidget* parent);
    QWidget* transactionsSection(QWidget* parent);
    QWidget* featuresSection(QWidget* parent);
    void fillManagers();
    void write(DocumentMap fields, bool toastOnSuccess = false, std::function<void()> onFailure = {});
    void onPressedDeleteAccount();

    const AccountSettingsServices& s_;
    SettingsViewEnum view_;
    std::optional<Account> account_;
    QList<Avatar> avatars_;
    QList<User> users_;
    std::optional<bool> builtForStaff_;
    ScreenFrame* frame_ = nullptr;
    QWidget* panel_ = nullptr;
    QWidget* form_ = nullptr;
    InputField* name_ = nullptr;
    InputField* tokensIntoGem_ = nullptr;
    InputField* gemsIntoMoney_ = nullptr;
    InputField* steps_ = nullptr;
    InputDropdownFieldBase* language_ = nullptr;
    InputDropdownFieldBase* currency_ = nullptr;
    QLabel* tokensHelp_ = nullptr;
    QLabel* gemsHelp_ = nullptr;
    QLabel* stepsHelp_ = nullptr;
    QLabel* referral_ = nullptr;
    QWidget* referralCopy_ = nullptr;
    QLabel* created_ = nullptr;
    QVBoxLayout* managers_ = nullptr;
    QHash<QString, SwitchField*> switches_;
    QStringList shownManagers_;
    ValueStreamController<Account>::Handle accountListener_;
    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    ValueStreamController<QList<User>>::Handle usersListener_;
    bool listening_ = false;
};

} // namespace zentavo
