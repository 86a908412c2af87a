#pragma once

#include "foundation/document_map.h"
#include "foundation/outcome.h"
#include "model/avatar.h"
#include "model/user.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace zentavo {

class ScreenFrame;

struct NotificationSettingsServices;

// The notifications tab of a person's settings: the settings kept in the document of the user
// behind the avatar, and the avatar's warning time before its time runs out. A parent gets the
// session, incoming and e-mail cards, a child the session and outgoing cards. Each control
// writes one dotted path at once; "message_save" follows a write that succeeded, the store's
// message one that failed. The warning time, at most an hour, is written into the seven days'
// "warningSeconds" alone. A spinner shows until both the avatar and its user are held.
class SettingsNotificationsMobileWeb : public QWidget {
    Q_OBJECT

public:
    static constexpr qint64 maxWarningSeconds = 3600;

    SettingsNotificationsMobileWeb(
        const NotificationSettingsServices& services, QString avatarId, QWidget* parent = nullptr);
    ~SettingsNotificationsMobileWeb() override;

    const std::optional<Avatar>& avatar() const { return avatar_; }
    const std::optional<User>& user() const { return user_; }
    bool loading() const;

    // The writes behind the controls (the held user's document, the given avatar's).
    [[nodiscard]] QCoro::Task<Outcome<void>> updateUser(DocumentMap fields);
    [[nodiscard]] QCoro::Task<Outcome<void>> setWarningSeconds(qint64 seconds);

private:
    void setAvatars(const std::optional<QList<Avatar>>& avatars);
    void setUsers(const std::optional<QList<User>>& users);
    void findUser();
    void render();
    QWidget* card(const QString& title, const QString& id, const QList<QWidget*>& rows);
    QWidget* row(const QString& label, const QString& help, QWidget* control);
    QWidget* userSwitch(const QString& path, bool value, const QString& id);
    QWidget* pauseField(const QString& path, const std::optional<Timestamp>& until, const QString& id);
    QList<QWidget*> sessionRows();
    QList<QWidget*> incomingRows();
    QList<QWidget*> emailRows();
    QList<QWidget*> outgoingRows();
    void reportOutcome(const Outcome<void>& outcome);

    const NotificationSettingsServices& s_;
    const QString avatarId_;
    std::optional<Avatar> avatar_;
    std::optional<QList<User>> users_;
    std::optional<User> user_;
    ScreenFrame* frame_ = nullptr;
    QWidget* content_ = nullptr;
    bool listening_ = true;
};

} // namespace zentavo
