#pragma once

#include "foundation/document_map.h"
#include "foundation/outcome.h"
#include "foundation/timer_handle.h"
#include "foundation/value_stream_controller.h"
#include "model/activity.h"
#include "model/avatar.h"
#include "model/bonus.h"
#include "ui/activities/dialogs/choose_bonuses_dialog_arguments.h"
#include "widgets/state/base_state.h"

#include <QVariantMap>

#include <memory>
#include <optional>

class QLabel;
class QScrollArea;
class QStackedWidget;

namespace zentavo {

struct ActivityDialogsServices;
class BonusGrid;
class BonusTilesModel;
class InkWellT;
class PillLabel;
class ProgressButton;

// The sheet over one activity in which the user picks the account's bonuses that apply and how
// many times (1 to 9) it was done, and sees the tokens and gems that result. In choose mode it
// closes with the activity carrying the choice and writes nothing; in approve mode it completes
// or approves the activity through the activity service first, and closes with it only when
// that succeeded. Activities that cannot earn a bonus skip the choice: their stored choice is
// saved at once. The result leaves through closedWith (nothing: closed, or not done).
class ChooseBonusesView : public BaseState {
    Q_OBJECT

public:
    // How long the saving at once waits for the acting person and the family's members.
    static constexpr qint64 familyWaitMs = 5000;
    static constexpr int minTimes = 1;
    static constexpr int maxTimes = 9;

    struct Amounts {
        // The reward's tokens and gems (0 without a reward).
        double tokens = 0;
        double gems = 0;
        // What the chosen bonuses add, over all times, and the totals.
        double bonusTokens = 0;
        double bonusGems = 0;
        double totalTokens = 0;
        double totalGems = 0;
        // Whether any bonus is chosen: the chips show only then.
        bool anyChosen = false;
    };

    ChooseBonusesView(const ActivityDialogsServices& services, ChooseBonusesDialogArguments arguments,
        QWidget* parent = nullptr);
    // Only the activity's id: the record is read behind the spinner; a missing one closes the
    // sheet with an error and nothing.
    ChooseBonusesView(const ActivityDialogsServices& services, bool approveMode, QString activityId,
        QWidget* parent = nullptr);
    ~ChooseBonusesView() override;

    // The view its callers open by name: {"approveAtOnce", "activity" (the record) or
    // "activityId"}.
    static std::unique_ptr<ChooseBonusesView> makeNamed(
        const ActivityDialogsServices& services, const QVariantMap& arguments);

    static Amounts amounts(
        const Activity& activity, const QList<Bonus>& bonuses, const DocumentMap& chosen, qint64 times);
    // The chip of a bonus amount: "+" above 0, the friendly amount and the unit literal, its
    // singular for exactly one ("+1 gem", "-1 gem", "+2 gems").
    static QString chipText(double amount, const QString& unit, const QString& singularUnit);
    // Whether the activity cannot earn a bonus, so its stored choice is saved at once.
    static bool savesAtOnce(const Activity& activity, const QDateTime& now);

    bool approveMode() const { return approveMode_; }
    // The working copy, once known.
    const std::optional<Activity>& activity() const { return activity_; }
    qint64 times() const { return times_; }
    const DocumentMap& chosen() const { return chosen_; }
    BonusTilesModel& tiles() const { return *tiles_; }
    BonusGrid* grid() const { return grid_; }
    // Whether the choice is shown (not the spinner).
    bool showsChoice() const;
    bool isClosed() const { return closed_; }

    // Toggles one bonus: chosen exactly when its entry is true.
    void onChangedSelectedBonusIds(const Bonus& bonus);
    void changeTimes(int delta);

    void dispose() override;

Q_SIGNALS:
    // Once, when the sheet ends: the activity as chosen (and approved in approve mode), or
    // nothing.
    void closedWith(std::optional<zentavo::Activity> activity);

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    void buildFrame();
    QWidget* buildChoice();
    void showAmounts();
    void trySaveAtOnce();
    Activity chosenActivity() const;
    QCoro::Task<Outcome<void>> onPressedSaveChosenBonuses();
    QCoro::Task<bool> onPressedSaveActivity(Activity activity);
    void onPressedAddBonus();
    void finish(std::optional<Activity> result);

    const ActivityDialogsServices& s_;
    bool approveMode_;
    std::optional<Activity> given_;
    QString activityId_;
    std::optional<Activity> activity_;
    QList<Bonus> bonuses_;
    QList<Avatar> avatars_;
    std::optional<Avatar> avatar_;
    qint64 times_ = 0;
    DocumentMap chosen_;
    bool atOnce_ = false;
    bool saving_ = false;
    bool closed_ = false;
    TimerHandle familyWait_;
    std::unique_ptr<BonusTilesModel> tiles_;

    ValueStreamController<QList<Bonus>>::Handle bonusesListener_;
    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    ValueStreamController<Avatar>::Handle avatarListener_;
    bool listening_ = false;

    QStackedWidget* stack_ = nullptr;
    QWidget* choice_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    BonusGrid* grid_ = nullptr;
    QLabel* activityName_ = nullptr;
    QLabel* activityTokens_ = nullptr;
    QLabel* activityGems_ = nullptr;
    QWidget* addBonus_ = nullptr;
    QLabel* noBonuses_ = nullptr;
    QLabel* timesLabel_ = nullptr;
    // The stepper's buttons, greyed at their end of the range, and the line that says the most.
    InkWellT* timesDown_ = nullptr;
    InkWellT* timesUp_ = nullptr;
    QLabel* timesLimit_ = nullptr;
    QLabel* tokensTimes_ = nullptr;
    QLabel* gemsTimes_ = nullptr;
    PillLabel* tokensChip_ = nullptr;
    PillLabel* gemsChip_ = nullptr;
    ProgressButton* action_ = nullptr;
    QLabel* actionLabel_ = nullptr;
    QLabel* actionIcon_ = nullptr;
    QLabel* actionTokens_ = nullptr;
    QLabel* actionGems_ = nullptr;
};

} // namespace zentavo
