#pragma once

#include "model/avatar.h"
#include "model/profile.h"
#include "widgets/avatars/registered_avatars_group.h"

#include "foundation/outcome.h"
#include "foundation/timer_handle.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace zentavo {

class BasicDialogHead;
class InputField;
struct ModesServices;

// The new-mode wizard: details (name, concurrency, icon), users, and access time, on a working
// copy of the mode it is given. Save on the last step stores the whole mode document and, once
// that write succeeded and a short pause has passed, reports (id, display name) through
// saved() and closes. A failed write shows its error and keeps the wizard on its last step.
class ModeDialog : public QWidget {
    Q_OBJECT

public:
    static constexpr qint64 closePauseMs = 600;

    ModeDialog(const ModesServices& services, const Profile& mode, QWidget* parent = nullptr);
    ~ModeDialog() override;

    const Profile& mode() const { return mode_; }
    int step() const { return step_; }
    BasicDialogHead* frame() const { return frame_; }

Q_SIGNALS:
    void saved(const QString& id, const QString& displayName);

private:
    void buildStep();
    QWidget* detailsStep();
    QWidget* usersStep();
    QWidget* accessStep();
    void rebuildUsers();
    void rebuildDays();
    void change(const Profile& mode);
    bool validateForm();
    QCoro::Task<Outcome<void>> submit();
    QCoro::Task<void> editDay(QString day);

    const ModesServices& s_;
    Profile mode_;
    int step_ = 0;
    QList<Avatar> avatars_;
    std::optional<RegisteredAvatarsGroup> group_;
    bool formBuilt_ = false;
    BasicDialogHead* frame_ = nullptr;
    InputField* name_ = nullptr;
    QVBoxLayout* stepLayout_ = nullptr;
    QVBoxLayout* list_ = nullptr;
    TimerHandle closeTimer_;
};

} // namespace zentavo
