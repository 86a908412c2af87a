#pragma once

#include "guard/session_control.h"

#include <QStringList>

namespace zentavo {

// The login manager's sessions, through `loginctl`.
class LoginctlSessionControl : public SessionControl {
public:
    explicit LoginctlSessionControl(QString program = QStringLiteral("loginctl"));

    bool hasGraphicalSession(uint uid) override;
    bool lockSessions(uint uid) override;
    bool endSessionOf(uint uid, qint64 pid) override;

    // The login manager's session of a process's control group ("…/session-<id>.scope").
    static QString sessionOfControlGroups(const QString& cgroupText);

private:
    QStringList graphicalSessions(uint uid);
    QString run(const QStringList& arguments, bool* ok = nullptr);

    QString program_;
};

} // namespace zentavo
