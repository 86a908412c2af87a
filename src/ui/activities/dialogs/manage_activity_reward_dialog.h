#pragma once

#include "foundation/outcome.h"
#include "foundation/value_stream_controller.h"
#include "model/activity.h"
#include "model/reward.h"
#include "widgets/state/base_state.h"

#include <QList>

#include <optional>

class QStackedWidget;

namespace zentavo {

struct ActivityDialogsServices;
class InputField;
class ProgressButton;
class SwitchField;
class TextEditingController;
template <class T> class InputDropdownField;

// Sets the reward of an activity (or of a template, through a temporary activity): one of the
// family's saved rewards, or typed tokens and gems, which a manager may store as a new saved
// reward. Closes with the reward (closedWith); writes only the new saved reward, and closes
// only once that write succeeded.
class ManageActivityRewardDialog : public BaseState {
    Q_OBJECT

public:
    static constexpr int maxAmount = 999;
    static constexpr int minAmount = -999;
    // Room for every amount out of bounds to be typed and refused with its message, rather than
    // cut to one that passes ("-1000" to "-100").
    static constexpr int maxCharacters = 8;

    ManageActivityRewardDialog(
        const ActivityDialogsServices& services, Activity activity, QWidget* parent = nullptr);
    ~ManageActivityRewardDialog() override;

    // The activity's own reward: its id and name with the amounts cut to whole numbers; nothing
    // without a reward id.
    static std::optional<Reward> rewardOf(const Activity& activity);
    // An amount's text: required, at most 999 (a text that is no number fails here), at least
    // -999, a whole number as typed, in that order; nothing typed is read as another number.
    static std::optional<QString> validateAmount(const QString& text);

    const std::optional<QList<Reward>>& offered() const { return offered_; }
    const std::optional<Reward>& selectedReward() const { return selected_; }
    bool saveForLater() const { return saveForLater_; }
    TextEditingController& tokensText() const { return *tokensText_; }
    TextEditingController& gemsText() const { return *gemsText_; }
    TextEditingController& nameText() const { return *nameText_; }

    // A reward picked in the list.
    void chooseReward(const Reward& reward);
    // The primary button: validates, asks about a zero reward, saves for later, closes.
    QCoro::Task<Outcome<void>> onPressedSaveReward();

    void dispose() override;

Q_SIGNALS:
    // Once, when the dialog ends: the reward, or nothing (cancelled or closed).
    void closedWith(std::optional<zentavo::Reward> reward);

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    void buildForm();
    void setListOfRewards(const std::optional<QList<Reward>>& rewards);
    void typed(bool tokens, const QString& text);
    void finish(std::optional<Reward> result);

    const ActivityDialogsServices& s_;
    const Activity activity_;
    TextEditingController* tokensText_ = nullptr;
    TextEditingController* gemsText_ = nullptr;
    TextEditingController* nameText_ = nullptr;
    std::optional<QList<Reward>> offered_;
    std::optional<Reward> selected_;
    bool saveForLater_ = false;
    bool closed_ = false;
    bool saving_ = false;
    ValueStreamController<QList<Reward>>::Handle rewardsListener_;
    bool listening_ = false;

    QStackedWidget* stack_ = nullptr;
    QWidget* form_ = nullptr;
    InputDropdownField<Reward>* dropdown_ = nullptr;
    QWidget* dropdownHolder_ = nullptr;
    InputField* tokensField_ = nullptr;
    InputField* gemsField_ = nullptr;
    QWidget* laterRow_ = nullptr;
    SwitchField* laterSwitch_ = nullptr;
    InputField* nameField_ = nullptr;
    ProgressButton* primary_ = nullptr;
};

} // namespace zentavo
