#pragma once

#include "foundation/outcome.h"
#include "foundation/timestamp.h"
#include "foundation/value_stream_controller.h"
#include "model/avatar.h"
#include "model/device.h"
#include "model/profile.h"
#include "model/session.h"
#include "widgets/state/base_state.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QLabel;
class QStackedLayout;

namespace zentavo {

class BasicDialogHead;
struct SessionsServices;

// Records a finished screen-time session by hand: a child, a mode, a device (or none), a day, a
// duration and a note. From the child's allowance of that day and the sessions already recorded
// it works out what goes beyond the allowance and its cost in tokens, warns of it, asks for a
// confirmation when the session is long or costs tokens, and writes the session. A manager
// chooses child, device and day; anyone else records for the given child, without a device, at
// the moment of saving.
class AddManualSessionDialog : public BaseState {
    Q_OBJECT

public:
    static constexpr qint64 defaultDuration = 900;
    // At least this long a session asks for a confirmation even without a token cost.
    static constexpr qint64 longSession = 36000;

    // Asked before a long or costly session is written: title and message; true goes on.
    using Confirm = std::function<QCoro::Task<bool>(QWidget* context, QString title, QString message)>;

    AddManualSessionDialog(const SessionsServices& services, std::optional<QString> avatarId = std::nullopt,
        QWidget* parent = nullptr);
    ~AddManualSessionDialog() override;

    // Replaces the confirmation popup (tests answer it).
    void setConfirm(Confirm confirm) { confirm_ = std::move(confirm); }

    bool isValid() const;
    // The session the form gives now, with its tokens worked out.
    QCoro::Task<Session> formSession();
    // What the save button runs: forms afresh, confirms when needed, writes, then toasts and
    // closes; a failed write shows its error and keeps the form.
    QCoro::Task<Outcome<void>> save();

    const std::optional<QString>& chosenAvatarId() const { return avatarId_; }
    const std::optional<QString>& chosenModeId() const { return modeId_; }
    const std::optional<QString>& chosenDeviceId() const { return deviceId_; }
    const std::optional<Timestamp>& chosenDate() const { return date_; }
    qint64 duration() const { return duration_; }
    const std::optional<QString>& note() const { return note_; }
    const std::optional<QString>& warning() const { return warning_; }
    // The modes offered for the chosen child.
    QList<Profile> offeredModes() const;

    void chooseAvatar(const std::optional<QString>& avatarId);
    void chooseMode(const std::optional<QString>& modeId);
    void chooseDevice(const std::optional<QString>& deviceId);
    void chooseDay(const Timestamp& day);
    void setDuration(qint64 seconds);
    void setNote(const QString& note);

    void dispose() override;

Q_SIGNALS:
    void saved(const QString& sessionId);
    void warningChanged();

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    bool hasAllLists() const { return modes_ && devices_ && avatars_; }
    QWidget* form();
    void refreshWarning();
    std::optional<Avatar> chosenAvatar() const;

    const SessionsServices& s_;
    std::optional<QString> givenAvatarId_;
    std::optional<QList<Profile>> modes_;
    std::optional<QList<Device>> devices_;
    std::optional<QList<Avatar>> avatars_;
    std::optional<QString> avatarId_;
    std::optional<QString> modeId_;
    std::optional<QString> deviceId_;
    std::optional<Timestamp> date_;
    qint64 duration_ = defaultDuration;
    std::optional<QString> note_;
    std::optional<QString> warning_;
    QWidget* modeSlot_ = nullptr;
    Confirm confirm_;
    QStackedLayout* stack_ = nullptr;
    QWidget* waiting_ = nullptr;
    BasicDialogHead* frame_ = nullptr;
    QLabel* warningLabel_ = nullptr;
    bool formShown_ = false;
    ValueStreamController<QList<Profile>>::Handle modesListener_;
    ValueStreamController<QList<Device>>::Handle devicesListener_;
    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    bool listening_ = false;
};

} // namespace zentavo
