#pragma once

#include "foundation/timer_handle.h"
#include "foundation/value_stream_controller.h"
#include "model/account.h"
#include "model/device.h"
#include "services/learning_cards_service.h"
#include "ui/learning_cards/learning_card_widget.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPoint>
#include <QWidget>

#include <memory>
#include <optional>

class QHBoxLayout;
class QToolButton;
class QVariantAnimation;

namespace zentavo {

struct LearningCardsServices;

// The strip of learning cards on the parent home: the cards the family is offered now, in
// pages of `cardsPerPage`, turned by dragging with the mouse, by the chevrons or by the dots.
// A card waiting for review shows its rating; rating or dismissing it completes it. The
// history button leads to the learning-cards screen. A second device of the family counts as
// the device-linking card's action.
class ParentsLeaningCards : public QWidget {
    Q_OBJECT

public:
    static constexpr double aspectRatio = 1.875;
    static constexpr int moveMs = 300;
    static constexpr int readyDelayMs = 600;

    explicit ParentsLeaningCards(
        const LearningCardsServices& services, int cardsPerPage = 1, QWidget* parent = nullptr);
    ~ParentsLeaningCards() override;

    const QList<LearningCardsService::AvailableCard>& availableCards() const { return available_; }
    int currentPage() const { return currentPage_; }
    int pageCount() const;
    // The card faces shown, in order.
    QList<LearningCardWidget*> cardWidgets() const { return cards_; }
    QToolButton* historyButton() const { return history_; }
    // The chevrons and the dots, or nullptr with one page or none.
    QWidget* navigationRow() const { return navigation_; }
    QToolButton* previousButton() const { return previous_; }
    QToolButton* nextButton() const { return next_; }
    QToolButton* dot(int page) const { return dots_.value(page); }

    // Moves to the page (animated), when it exists.
    void moveToPage(int page);

    void setAccount(const std::optional<Account>& account);
    void setListOfDevices(const QList<Device>& devices);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void refreshControls();
    void placePages();
    void fitViewport();
    void watchDrags(QWidget* widget);
    void announceFirstCard();
    QCoro::Task<void> review(LearningCard card, std::optional<LearningCardWidget::Review> review);

    const LearningCardsServices& services_;
    int cardsPerPage_;
    std::optional<Account> account_;
    QList<LearningCardsService::AvailableCard> available_;
    int currentPage_ = 0;

    QWidget* content_ = nullptr;
    QWidget* viewport_ = nullptr;
    QWidget* pages_ = nullptr;
    QList<QWidget*> pageWidgets_;
    QList<LearningCardWidget*> cards_;
    QToolButton* history_ = nullptr;
    QWidget* navigation_ = nullptr;
    QToolButton* previous_ = nullptr;
    QToolButton* next_ = nullptr;
    QList<QToolButton*> dots_;
    QVariantAnimation* move_ = nullptr;
    double offset_ = 0;
    std::optional<QPoint> pressedAt_;
    bool dragging_ = false;
    TimerHandle readyTimer_;

    ValueStreamController<Account>::Handle accountListener_;
    ValueStreamController<QList<Device>>::Handle devicesListener_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace zentavo
