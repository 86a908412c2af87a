#pragma once

#include "model/avatar.h"
#include "model/profile.h"
#include "ui/modes/last_mode_action.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

namespace zentavo {

class MobileConfirmDialog;
struct ModesServices;

// Asks before a mode is deleted, disabled or a user unlinked from it when that would leave
// somebody without any available mode. The family's avatars, the selected device, the modes
// and the rules are taken as they stand at opening. Nobody affected: the popup closes at once
// with true. Otherwise a confirmation names them; its submit waits three seconds. The result
// is true only from that confirmation (or when nobody is affected).
class LastAvailableModeCheckDialog : public QWidget {
    Q_OBJECT

public:
    LastAvailableModeCheckDialog(const ModesServices& services, Profile mode, std::optional<QString> avatarId,
        LastModeAction action, QWidget* parent = nullptr);

    // Shows the check in a popup over `context` and gives whether to go ahead.
    static QCoro::Task<bool> ask(QWidget* context, const ModesServices& services, Profile mode,
        std::optional<QString> avatarId, LastModeAction action);

    const QList<Avatar>& affected() const { return affected_; }
    // The confirmation, or nullptr when nobody is affected.
    MobileConfirmDialog* confirmation() const { return confirmation_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QList<Avatar> affected_;
    MobileConfirmDialog* confirmation_ = nullptr;
    bool closing_ = false;
};

} // namespace zentavo
