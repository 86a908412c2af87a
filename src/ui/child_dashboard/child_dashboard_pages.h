#pragma once

#include "model/activity.h"
#include "widgets/mode/mobile_switch_profile_args.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace zentavo {

// The views of other features the child dashboard shows or opens, one maker each, filled by
// the app shell. Each opened view closes its popup or sheet itself; the request dialog closes
// with the activity it added, if any.
struct ChildDashboardPages {
    template <class... Args> using Maker = std::function<std::unique_ptr<QWidget>(Args...)>;

    // The bonus chooser in approve mode, as a sheet: it records the completion itself.
    Maker<const Activity&> chooseBonusesView;
    // The activity's preview (with its assignees), in a popup.
    Maker<const Activity&> mobilePreviewActivity;
    // The child's request for a new activity, in a popup.
    Maker<const QString& /* avatar id */> createActivityChildStyleDialog;
    // The child's goals, filling the page's body.
    Maker<const QString& /* avatar id */> childGoalsScreen;
    // The child's own ledger (sessions charged, rewards, exchanges), filling the second tab of
    // the child's history; without it the history shows its activities alone.
    Maker<const QString& /* avatar id */> childTransactions;
    // The child's balance in the child's row, and the exchange it opens in a popup.
    Maker<const QString& /* avatar id */> topBarBalance;
    Maker<const QString& /* avatar id */> childStyleExchange;
    // The child's card with its time bars and today's sessions.
    Maker<const QString& /* avatar id */> childStyleCard;
    // The choice of another mode (after a refused start) and of another user, as sheets.
    Maker<const MobileSwitchProfileArgs&> switchProfileView;
    Maker<> switchUserView;
    // The notice of a newer desktop version, made over the given page: it keeps itself at the
    // page's bottom right corner, and the page owns it.
    Maker<QWidget* /* page */> desktopUpdateAvailable;
};

} // namespace zentavo
