#pragma once

#include "foundation/option.h"
#include "foundation/outcome.h"
#include "foundation/value_stream_controller.h"
#include "model/avatar.h"
#include "model/mode_rule.h"
#include "widgets/state/base_state.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace zentavo {

class ScreenFrame;

class FloatingMultiActionsButton;
class ParentHomeCardModel;
class LazyIndexedStack;
struct ChildDetailsServices;

// The one-child screen of the parent console: a blue top bar (back, the child's picture and
// name, balance with exchange, withdraw and deposit, and on the desktop the session toggle,
// this PC's settings, log-out and power), five tabs (summary, activities, transactions, modes,
// sessions) whose contents are built when first shown and kept, and floating actions that on
// the summary tab depend on whether the child is blocked or holds an access pass now. A child
// that is missing from the family's list closes the screen once.
class AvatarDetailsTabs : public BaseState {
    Q_OBJECT

public:
    enum class Variant { desktop, web };
    static constexpr int tabCount = 5;

    AvatarDetailsTabs(
        const ChildDetailsServices& services, QString avatarId, Variant variant, QWidget* parent = nullptr);
    ~AvatarDetailsTabs() override;

    const QString& avatarId() const { return avatarId_; }
    // Unset until the first avatar list; None when the child is not in it.
    const std::optional<Option<Avatar>>& child() const { return child_; }
    int selectedTab() const { return selectedTab_; }
    // The rules of the child in force now.
    QList<ModeRule> matchedModeRules() const;
    // The floating actions' test ids, in order ("" entries none); empty without a button.
    QStringList floatingActionIds() const;
    bool hasFloatingButton() const { return floating_ != nullptr; }
    // Whether the content (not the spinner) is shown.
    bool showsContent() const;
    LazyIndexedStack* tabs() const { return stack_; }

    // Deletes the rule and waits; only then records the change and says so. A failed delete
    // records nothing and shows an error.
    [[nodiscard]] QCoro::Task<Outcome<void>> unblockUser(Avatar child, ModeRule rule);
    [[nodiscard]] QCoro::Task<Outcome<void>> revokeAccessPass(Avatar child, ModeRule rule);

    void dispose() override;

public Q_SLOTS:
    // Makes `index` the selected tab (the summary asks for the activities tab this way).
    void selectTab(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    void setAvatar(const QList<Avatar>& avatars);
    void setListOfModeRules(const QList<ModeRule>& rules);
    void closeOnce();
    void centreBody();
    QWidget* content();
    QWidget* topBar();
    QWidget* tabBar();
    void refreshTabBar();
    void refreshFloatingButton();
    QWidget* sessionToggle();
    void toggleSession();
    [[nodiscard]] QCoro::Task<Outcome<void>> removeRule(Avatar child, ModeRule rule, bool block);
    void openView(const QString& view, const QVariantMap& arguments, bool sheet = false);

    const ChildDetailsServices& s_;
    QString avatarId_;
    Variant variant_;
    int selectedTab_ = 0;
    std::optional<Option<Avatar>> child_;
    QList<ModeRule> rules_;
    bool closing_ = false;
    ScreenFrame* frame_ = nullptr;
    QVBoxLayout* bodyColumn_ = nullptr;
    QWidget* content_ = nullptr;
    QLabel* name_ = nullptr;
    QList<QWidget*> tabButtons_;
    LazyIndexedStack* stack_ = nullptr;
    FloatingMultiActionsButton* floating_ = nullptr;
    QWidget* floatingHolder_ = nullptr;
    QWidget* toggle_ = nullptr;
    // The child's rule actions (delete, then record), shared with the child's card.
    std::unique_ptr<ParentHomeCardModel> ruleActions_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    ValueStreamController<QList<ModeRule>>::Handle rulesListener_;
    ValueStreamController<bool>::Handle lockedListener_;
    bool listening_ = false;
};

} // namespace zentavo
