#pragma once

#include "widgets/cards/child_card_model.h"
#include "widgets/cards/parent_home_card_model.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace zentavo {

class ChildStyleCard;
class PopupMenuButton;

// A child's card on the parent home: the child's picture, name and balances, the location
// history (when the family follows locations), the quick-rule and settings menu, the child's
// card in its parent form and today's activity counters. It draws `ParentHomeCardModel`; the
// dialogs it opens go through the screen openers. Unblocking or revoking a pass tells its
// outcome only once the rule is gone (or could not be removed).
class FullStyledCard : public QWidget {
    Q_OBJECT

public:
    FullStyledCard(ParentHomeCardModel::Services services, ChildCardModel::Services childServices,
        QString avatarId, QWidget* parent = nullptr);

    ParentHomeCardModel& model() const { return *model_; }
    ChildStyleCard* childCard() const { return childCard_; }
    PopupMenuButton* settingsMenu() const { return menu_; }
    int renderCount() const { return renderCount_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void scheduleRender();
    void render();
    QWidget* buildHeader(QWidget* parent);
    QWidget* buildCounters(QWidget* parent);
    void choose(ParentHomeCardModel::MenuEntry entry);
    void removeRule(ParentHomeCardModel::MenuEntry entry, ModeRule rule);

    ParentHomeCardModel* model_;
    ChildStyleCard* childCard_;
    PopupMenuButton* menu_ = nullptr;
    QWidget* header_ = nullptr;
    QWidget* counters_ = nullptr;
    bool renderScheduled_ = false;
    bool hovered_ = false;
    int renderCount_ = 0;
};

} // namespace zentavo
