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

private:
    QStringList graphicalSessions(uint uid);
    QString run(const QStringList& arguments, bool* ok = nullptr);

    QString program_;
};

} // namespace zentavo
