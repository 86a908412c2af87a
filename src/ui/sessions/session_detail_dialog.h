#pragma once

#include "foundation/stream_subscription.h"
#include "foundation/value_stream_controller.h"
#include "model/avatar.h"
#include "model/device.h"
#include "model/profile.h"
#include "model/session.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QWidget>

#include <optional>

class QStackedLayout;
class QVBoxLayout;

namespace zentavo {

struct SessionsServices;

// One session, live: who used which mode on which device, when it started and ended, how its
// time was counted, what it cost in tokens, under which multipliers and why it was illegal.
// A running session offers a stop button: it asks the session's device to sign its child out
// and marks the session finished; the next event of the document shows it finished. The
// status is worked out again at each rebuild (the dialog has no timer of its own).
class SessionDetailDialog : public QWidget {
    Q_OBJECT

public:
    SessionDetailDialog(const SessionsServices& services, QString sessionId, QWidget* parent = nullptr);
    ~SessionDetailDialog() override;

    // Unset until the document's first event; none when it does not exist.
    const std::optional<std::optional<Session>>& session() const { return session_; }
    // Runs the stop as the button does: the logout command, then the finished mark, both
    // awaited; a failure shows its error.
    QCoro::Task<void> stop();

    // The multipliers' time ranges, newest first: each ends where the next newer starts, the
    // newest at the session's last update.
    static QStringList multiplierRanges(const Session& session, const Timestamp& now);

Q_SIGNALS:
    void stopped(bool ok);

private:
    void rebuild();
    QWidget* header(const Session& session, QWidget* parent);
    QWidget* body(const Session& session, QWidget* parent);
    QWidget* multipliers(const Session& session, QWidget* parent);
    QWidget* notFound(QWidget* parent);

    const SessionsServices& s_;
    QString sessionId_;
    std::optional<std::optional<Session>> session_;
    std::optional<StreamSubscription> subscription_;
    QHash<QString, Profile> modes_;
    QHash<QString, Avatar> avatars_;
    QHash<QString, Device> devices_;
    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    ValueStreamController<QList<Profile>>::Handle modesListener_;
    ValueStreamController<QList<Device>>::Handle devicesListener_;
    QStackedLayout* stack_ = nullptr;
    QWidget* details_ = nullptr;
    bool stopping_ = false;
};

} // namespace zentavo
