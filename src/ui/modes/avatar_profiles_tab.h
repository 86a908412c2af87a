#pragma once

#include "foundation/outcome.h"
#include "foundation/timer_handle.h"
#include "model/avatar.h"
#include "model/profile.h"
#include "widgets/state/base_state.h"

#include <QCoro/QCoroTask>
#include <QHash>

#include <memory>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace zentavo {

class ScreenFrame;

class AvatarModeCard;
class ModeListModel;
class ModeOrderProxy;
struct ModesServices;

// A child's modes tab on the child's details: every mode of the account as a card for the
// chosen weekday (Monday first, today's tab chosen and marked), linked modes first on the
// first delivery and in that order afterwards (ModeOrderProxy). A card's switch links or
// unlinks the child, writing only the mode's linked ids; unlinking asks the last-mode check
// first. Re-renders every minute so the now marker moves; today stays the day it opened on.
class AvatarProfilesTab : public BaseState {
    Q_OBJECT

public:
    AvatarProfilesTab(const ModesServices& services, QString avatarId, QWidget* parent = nullptr);
    ~AvatarProfilesTab() override;

    // The link write: "avat_" + the child's id added to or removed from the mode's linked ids,
    // nothing else; "message_save" after it succeeded, the store's message when it failed.
    [[nodiscard]] QCoro::Task<Outcome<void>> setLinked(Profile mode, bool linked);

    int selectedDay() const { return selectedDay_; }
    int today() const { return today_; }
    void selectDay(int index);
    // The cards in shown order.
    QList<AvatarModeCard*> cards() const;
    const ModeOrderProxy* order() const { return proxy_.get(); }

    void dispose() override;

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    std::optional<Avatar> avatar() const;
    void syncCards();
    void buildTabs();

    const ModesServices& s_;
    const QString avatarId_;
    int today_ = 0;
    int selectedDay_ = 0;
    std::unique_ptr<ModeListModel> model_;
    std::unique_ptr<ModeOrderProxy> proxy_;
    QHash<QString, AvatarModeCard*> cardsById_;
    ScreenFrame* frame_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* tabRow_ = nullptr;
    QList<QPushButton*> tabs_;
    QVBoxLayout* cardColumn_ = nullptr;
    TimerHandle refresh_;
    bool listening_ = false;
};

} // namespace zentavo
