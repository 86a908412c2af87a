#pragma once

#include "foundation/outcome.h"
#include "model/account.h"
#include "model/avatar.h"
#include "model/user.h"
#include "widgets/state/base_state.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QPointer>

#include <optional>

class QVBoxLayout;

namespace zentavo {

class EditAvatarImageWidget;
class ScreenFrame;
struct UserSettingsServices;

// One member's details. A manager edits the person's name, the role, the trust level, custom
// activities, the nickname, auto-lock, the sign-in address, minutes per token, the PIN and the
// borrowing limits; anyone else only the picture, the PIN and logging out here. There is no
// save button: a change that passes its checks writes its one field at once, a failing one
// writes nothing, and the form shows what the store holds once it comes back.
class MobileAvatarDetailsSettingsTab : public BaseState {
    Q_OBJECT

public:
    MobileAvatarDetailsSettingsTab(
        const UserSettingsServices& services, QString avatarId, QWidget* parent = nullptr);
    ~MobileAvatarDetailsSettingsTab() override;

    static std::unique_ptr<QWidget> makeNamed(
        const UserSettingsServices& services, const QVariantMap& arguments);

    const std::optional<Avatar>& avatar() const { return avatar_; }
    const std::optional<User>& user() const { return user_; }
    // The first `count` user-perceived characters of `text`.
    static QString firstCharacters(const QString& text, int count);
    // The explanation under a borrowing limit: the key and the text shown.
    static QString borrowingExplanation(const QString& kind, qint64 value);

    // Each writer writes one change and shows its error; the toasts follow a success.
    [[nodiscard]] QCoro::Task<Outcome<void>> writeAvatar(
        DocumentMap fields, std::optional<QString> toast = std::nullopt);
    [[nodiscard]] QCoro::Task<Outcome<void>> writeUser(
        DocumentMap fields, std::optional<QString> toast = std::nullopt);
    void changeType(UserType type);
    // The PIN pad's confirmed PIN, stored as its digest.
    [[nodiscard]] QCoro::Task<Outcome<void>> storePin(QString pin);
    QCoro::Task<void> removePin();
    QCoro::Task<void> openPinPad();
    QCoro::Task<void> changeEmail();
    QCoro::Task<void> removeEmail();
    // The badge shown for an address that cannot receive mail (asked once per address).
    bool deliverabilityWarningShown() const;

    void dispose() override;

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    struct Shape {
        bool known = false;
        bool manager = false;
        bool own = false;
        UserType type = UserType::CHILD;
        bool hasPin = false;
        bool autoLock = false;
        QString email;
        bool verified = false;
        bool googleId = false;
        bool undeliverable = false;
        bool operator==(const Shape&) const = default;
    };

    void follow();
    Shape shape() const;
    QWidget* parentView();
    QWidget* childView();
    QWidget* picture();
    // Shows the held avatar's look in the picture editor when it changed.
    void followPicture();
    QWidget* pinButton();
    QWidget* removePinLink();
    QWidget* logOutButton();
    QWidget* borrowing();
    QCoro::Task<void> checkDeliverability(QString email);
    QCoro::Task<void> resendInvitation();
    QCoro::Task<void> resetPassword();

    const UserSettingsServices& s_;
    QString avatarId_;
    std::optional<Avatar> avatar_;
    std::optional<User> user_;
    QList<User> users_;
    std::optional<Account> account_;
    std::optional<Shape> shown_;
    QHash<QString, bool> deliverable_;
    QVBoxLayout* root_ = nullptr;
    ScreenFrame* frame_ = nullptr;
    QPointer<QWidget> body_;
    // The picture editor shown, and the avatar it shows.
    QPointer<EditAvatarImageWidget> picture_;
    std::optional<Avatar> pictured_;
    bool listening_ = false;
};

} // namespace zentavo
