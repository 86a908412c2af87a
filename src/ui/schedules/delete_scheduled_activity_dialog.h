#pragma once

#include "foundation/outcome.h"
#include "model/activity.h"
#include "model/avatar.h"

#include <QCoro/QCoroTask>
#include <QVariantMap>
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace zentavo {

struct SchedulesServices;

// Deletes one occurrence a schedule made for a child, and then, as the parent chooses, only
// that day, the child's whole share of the schedule, or the whole schedule: the day or the
// child is excluded in the schedule and its consequence rule, or both are deleted. Each write
// waits for the one before; a failed write stops the deletion, shows the store's message and
// leaves the dialog open. Closes with true once everything is written.
class DeleteScheduledActivityDialog : public QWidget {
    Q_OBJECT

public:
    enum class _DeleteType { ONLY_THIS, ALL_FOR_AVATAR, ALL };

    DeleteScheduledActivityDialog(const SchedulesServices& services, Activity occurrence, Activity schedule,
        Avatar avatar, QWidget* parent = nullptr);

    // The named view: {"occurrence", "schedule", "avatar"}; nothing is made without all three.
    static std::unique_ptr<DeleteScheduledActivityDialog> makeNamed(
        const SchedulesServices& services, const QVariantMap& arguments);

    // The choices offered for this schedule, in order; one means the plain confirmation.
    QList<_DeleteType> getOptions() const;
    _DeleteType chosen() const { return chosen_; }
    bool isBusy() const { return busy_; }
    void choose(_DeleteType type);
    // The exclusion day of an occurrence: its creation day in the current zone, "yyyy-MM-dd".
    static std::optional<QString> excludedDay(const Activity& occurrence);

Q_SIGNALS:
    void deleted();

private:
    QString optionText(_DeleteType type) const;
    void rebuild();
    QCoro::Task<void> onDelete();
    // The writes by the choice, each awaited; the first failure ends them.
    QCoro::Task<Outcome<void>> writeDeletion();

    const SchedulesServices& s_;
    Activity occurrence_;
    Activity schedule_;
    Avatar avatar_;
    _DeleteType chosen_ = _DeleteType::ONLY_THIS;
    bool busy_ = false;
    QVBoxLayout* layout_ = nullptr;
};

} // namespace zentavo
