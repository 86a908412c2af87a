#pragma once

#include "foundation/outcome.h"
#include "model/reward.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace zentavo {

class InputField;
class ItemEditorFrame;
struct BonusesAndRewardsServices;

// The editor of one saved reward, the bonus editor's sister: its name and its two whole amounts
// of tokens and gems on a working copy, in the same frame; staff also set the name's
// localisation key. Save runs the opener's write and closes with the saved copy only once it
// succeeded; a stored reward is deleted from here after a confirmation.
class RewardDialog : public QWidget {
    Q_OBJECT

public:
    using SaveAction = std::function<QCoro::Task<Outcome<void>>(Reward)>;

    static constexpr int nameMaxLength = 64;
    // Room for an amount out of bounds to be typed and refused with its message.
    static constexpr int amountMaxLength = 8;
    static constexpr int amountMaximum = 999;
    static constexpr int amountMinimum = -999;

    RewardDialog(
        const BonusesAndRewardsServices& services, Reward reward, SaveAction save, QWidget* parent = nullptr);
    ~RewardDialog() override;

    // The new reward the add button starts from.
    static Reward blank();

    const Reward& reward() const { return reward_; }
    bool isEditing() const { return editing_; }
    ItemEditorFrame* frame() const { return frame_; }
    InputField* nameField() const { return name_; }
    InputField* tokensField() const { return tokens_; }
    InputField* gemsField() const { return gems_; }

Q_SIGNALS:
    void saved(const Reward& reward);

private:
    QWidget* buildBody();
    QWidget* amountColumn(bool tokens);
    void change(const Reward& reward);
    QCoro::Task<Outcome<void>> onSave();
    QCoro::Task<void> showDeleteDialog();

    const BonusesAndRewardsServices& s_;
    const Reward opened_;
    Reward reward_;
    SaveAction save_;
    const bool editing_;
    const bool superAdmin_;
    QStringList rewardNames_;
    bool settingText_ = false;

    ItemEditorFrame* frame_ = nullptr;
    InputField* name_ = nullptr;
    InputField* tokens_ = nullptr;
    InputField* gems_ = nullptr;
    QWidget* nameMarker_ = nullptr;
};

} // namespace zentavo
