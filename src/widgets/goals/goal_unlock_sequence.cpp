/*
 * Runs a goal unlock as one coroutine: check the balance, ask for confirmation, call the service,
 * then report. Each way out returns its own Kind, apart from a lost context and an unanswered
 * confirmation, which share one. The dialogs are opened by view name through unlockOpen().
 */
#include "widgets/goals/goal_unlock_sequence.h"

#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/toast_sink.h"
#include "model/unlocked_goal.h"
#include "services/unlocked_goal_service.h"
#include "widgets/activity/reward_glyph.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/overlay/toast_presenter.h"
#include "widgets/theme/kit_palette.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

namespace zentavo {

namespace {
constexpr int unlockToastGemSize = 20;

QCoro::Task<std::optional<QVariant>> unlockOpen(QWidget* context, QString view, QVariantMap arguments)
{
    co_return co_await ScreenOpeners::shared().openView(
        context, view, arguments, ScreenOpeners::Presentation::popup);
}
} // namespace

bool GoalUnlockSequence::canUnlock(const Goal& goal, std::optional<double> gems)
{
    // An unknown balance is not enough, while an exact one is: 50 gems pay for a cost of 50.
    return gems && *gems >= double(goal.cost());
}

// The goal and the id are taken by value because the coroutine outlives the call that starts it.
// The service is held by reference and must live until the unlock has finished.
QCoro::Task<GoalUnlockSequence::Result> GoalUnlockSequence::run(
    QWidget* context, UnlockedGoalService& service, Goal goal, QString avatarId, std::optional<double> gems)
{
    if (!canUnlock(goal, gems)) {
        // The reason, then the gem it is about.
        ToastPresenter::showTopStyledToast(ToastPresenter::Options {
            .text
            = LocKey(QStringLiteral("transaction_pages"), QStringLiteral("error_not_enough_gems")).text(),
            .body = new RewardGlyph(
                RewardGlyph::Kind::gem, KitPalette::color(KitPalette::brandBlue), unlockToastGemSize),
            .type = ToastType::ERROR,
        });
        co_return Result { Kind::notEnoughGems };
    }
    // Either dialog or the service call can outlast the widget, so context is used after a wait
    // only when this pointer is still set.
    QPointer<QWidget> alive(context);
    // gems can be dereferenced because canUnlock() returned true above; 80 gems and a cost of 50
    // give gemsLeft 30.
    const QVariantMap confirmation { { QStringLiteral("goalId"), goal.id().value_or(QString()) },
        { QStringLiteral("gemsLeft"), *gems - double(goal.cost()) } };
    const QString confirmView = QStringLiteral("UnlockGoalConfirmationDialog");
    const std::optional<QVariant> confirmed = co_await unlockOpen(context, confirmView, confirmation);
    // Nothing has been sent to the service yet, so leaving here or on the next check unlocks
    // nothing.
    if (!alive || !confirmed)
        co_return Result { Kind::dismissed };
    if (!confirmed->toBool())
        co_return Result { Kind::declined };
    const Outcome<UnlockedGoal> unlocked = co_await service.unlockGoal(goal, avatarId);
    if (!unlocked.ok()) {
        // A refusal (no unlock left, not enough gems by now) or a failed write: say why.
        LogService::instance().warnN(
            QStringLiteral("Unlocking a goal failed: ") + unlocked.error().toString());
        ToastSink::show(unlocked.error().message(), ToastType::ERROR);
        co_return Result { Kind::refused, unlocked.error() };
    }
    // The unlock has succeeded by now, so the result is sent even without a widget to show the
    // notice on.
    if (!alive)
        co_return Result { Kind::sent };
    const QVariantMap none;
    const QString sentView = QStringLiteral("UnlockedGoalSentDialog");
    co_await unlockOpen(context, sentView, none);
    co_return Result { Kind::sent };
}

} // namespace zentavo
