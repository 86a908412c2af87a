#pragma once

#include "foundation/outcome.h"
#include "model/activity.h"
#include "model/avatar.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <optional>

namespace zentavo {

class ActivityService;
class MobileAppRatingService;
class SelectedDependenciesService;

// What the activity tables do with a row: open the preview, approve or complete through the
// bonus chooser, reject, and approve a whole group at once, with the buttons that start them.
// Rejecting and approving tell what happened only once the writes answered; approve all
// counts only the approvals that succeeded. The host widget is where dialogs open; what
// follows a wait runs only while it is still shown.
class ActivityRowActions {
public:
    struct ApprovalResult {
        int approved = 0;
        int failed = 0;
    };
    // The viewer, read when the buttons are built.
    struct Viewer {
        bool manager = false;
        std::optional<Avatar> actor {};
        QList<Avatar> avatars {};
        QString accountId {};
    };

    ActivityRowActions(ActivityService& activities, SelectedDependenciesService& hub,
        MobileAppRatingService* rating, QWidget* host);

    // Opens the preview in a popup, not awaited.
    void preview(const Activity& activity) const;
    // The bonus chooser in approve mode as a sheet; it writes the approval itself.
    [[nodiscard]] QCoro::Task<Outcome<void>> approveWithBonus(Activity activity) const;
    // As approving, except that a non-manager cannot complete an activity asking for evidence.
    [[nodiscard]] QCoro::Task<Outcome<void>> completeWithBonus(Activity activity, bool manager) const;
    [[nodiscard]] QCoro::Task<Outcome<void>> reject(
        Activity activity, std::optional<Avatar> actor, QList<Avatar> avatars) const;
    // Approves all without bonus; `done` runs afterwards while the host is still shown.
    [[nodiscard]] QCoro::Task<ApprovalResult> approveAll(
        QList<Activity> activities, Viewer viewer, std::function<void()> done = {}) const;

    // The action cell of an open row: "approve" and "reject" for a manager on an activity
    // awaiting approval, "complete" on one to do or rejected.
    QWidget* actionCell(const Activity& activity, const Viewer& viewer, QWidget* parent) const;
    // "reject" alone (approved rows), for managers only; an empty cell otherwise.
    QWidget* rejectCell(const Activity& activity, const Viewer& viewer, QWidget* parent) const;
    // The two equal buttons under a narrow card awaiting approval (managers only), or nullptr.
    QWidget* cardButtons(const Activity& activity, const Viewer& viewer, QWidget* parent) const;
    // The "approve_all" button of the approval group's header.
    QWidget* approveAllButton(
        QList<Activity> activities, const Viewer& viewer, std::function<void()> done, QWidget* parent) const;

    // Where dialogs open; nullptr once it is gone.
    QWidget* host() const { return host_; }

    // Opens a view by name in a popup without waiting for it.
    static void openInPopup(QWidget* context, QString view, QVariantMap arguments);

    static QString keyId(const char* page, const char* key);
    static QString text(const char* page, const char* key);

private:
    QWidget* rejectButton(const Activity& activity, const Viewer& viewer, int height, int width) const;
    QWidget* approveButton(const Activity& activity, int height, int width) const;

    ActivityService& activities_;
    SelectedDependenciesService& hub_;
    MobileAppRatingService* rating_;
    QPointer<QWidget> host_;
};

} // namespace zentavo
