#pragma once

#include "model/account.h"
#include "model/learning_card.h"
#include "model/learning_card_status.h"

#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;

namespace zentavo {

class RatingWidget;
struct LearningCardsServices;

// The face of one learning card: its tint or gradient, the common background picture, the
// card's picture, its title (and subtitle), and, by status, the done mark or the close button
// and rating of a card that waits for review. Unless it waits for review, a tap opens the
// card's steps from the first one.
class LearningCardWidget : public QWidget {
    Q_OBJECT

public:
    // Nothing: the card was dismissed unrated; else the rating and, for a low one, a comment.
    struct Review {
        int rating = 0;
        std::optional<QString> comment {};
    };
    using OnReview = std::function<void(std::optional<Review>)>;

    struct Params {
        Account account;
        LearningCard card;
        LearningCardStatus status = LearningCardStatus::ACTIVE;
        QMargins padding {};
        // Only for a card waiting for review.
        OnReview onReview {};
    };

    LearningCardWidget(const LearningCardsServices& services, Params params, QWidget* parent = nullptr);

    const LearningCard& card() const { return params_.card; }
    LearningCardStatus status() const { return params_.status; }
    bool isTappable() const { return params_.status != LearningCardStatus::WAITING_REVIEW; }
    bool showsDoneMark() const { return doneMark_ != nullptr; }
    RatingWidget* rating() const { return rating_; }
    QToolButton* dismissButton() const { return dismiss_; }
    // The card's own area, inside the outer padding.
    QRect frameRect() const { return rect().marginsRemoved(params_.padding); }

    // Opens the card's steps from the first one, as a tap does.
    void openSteps();

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    // The card keeps its 1.875 aspect inside the padding.
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void place();

    const LearningCardsServices& services_;
    Params params_;
    QWidget* texts_ = nullptr;
    QLabel* doneMark_ = nullptr;
    QToolButton* dismiss_ = nullptr;
    RatingWidget* rating_ = nullptr;
};

} // namespace zentavo
