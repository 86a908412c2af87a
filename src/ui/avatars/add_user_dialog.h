#pragma once

#include "foundation/outcome.h"
#include "model/account.h"
#include "model/avatar.h"
#include "model/profile.h"
#include "model/user.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace zentavo {

class AsyncInputField;
class BasicDialogHead;
class FormContainer;
class InputField;
struct AvatarsServices;

// The four steps that add a member: details (names, role, PIN, an optional e-mail sign-in),
// picture, modes and weekday allowances. Saving writes the person, the member and the mode
// links in one batch and waits for it before the sign-in is asked for and success is shown.
class AddUserDialog : public QWidget {
    Q_OBJECT

public:
    static constexpr int stepCount = 4;

    explicit AddUserDialog(const AvatarsServices& services, QWidget* parent = nullptr);
    ~AddUserDialog() override;

    static std::unique_ptr<QWidget> makeNamed(const AvatarsServices& services, const QVariantMap& arguments);

    int step() const { return step_; }
    const Avatar& avatar() const { return avatar_; }
    const User& user() const { return user_; }
    const QStringList& selectedModeIds() const { return selectedModeIds_; }
    AsyncInputField* emailField() const { return email_; }

    // The role chosen: allowances and notification settings take the role's defaults.
    void onChangedUserType(UserType type);
    void toggleMode(const QString& modeId);
    // Applies the allowance dialog's result: each day's free and free + token seconds.
    void applyAllowances(const QList<std::tuple<QString, qint64, qint64>>& days);
    // Whether the step may be left forward (showing what stops it).
    bool stepValidation(int step);
    // Next, or save on the last step.
    [[nodiscard]] QCoro::Task<Outcome<void>> primary();
    void back();

Q_SIGNALS:
    // The member was created (after the batch's commit).
    void created(const QString& avatarId, const QString& userId);

private:
    void buildStep();
    QWidget* basicDetails();
    QWidget* selectAvatar();
    QWidget* selectModes();
    QWidget* setAllowances();
    QCoro::Task<void> editDay(QString day);
    [[nodiscard]] QCoro::Task<Outcome<void>> save();
    void setEmail(const QString& email);

    const AvatarsServices& s_;
    int step_ = 0;
    bool passwordsHidden_ = true;
    std::optional<Account> account_;
    Avatar avatar_;
    Avatar::Fields avatarFields_;
    User user_;
    QString pinText_;
    QString password_;
    QString confirmation_;
    QList<Profile> modes_;
    QStringList selectedModeIds_;
    QList<Avatar> avatars_;
    QVBoxLayout* root_ = nullptr;
    QPointer<BasicDialogHead> frame_;
    QPointer<FormContainer> form_;
    QPointer<AsyncInputField> email_;
    QPointer<InputField> passwordField_;
    QPointer<InputField> confirmField_;
    bool listening_ = true;
};

} // namespace zentavo
