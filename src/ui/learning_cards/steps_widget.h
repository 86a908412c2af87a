#pragma once

#include "model/account.h"
#include "model/learning_card.h"
#include "model/learning_card_status.h"

#include <QCoro/QCoroTask>
#include <QVariantMap>
#include <QWidget>

#include <memory>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace zentavo {

class ProgressButton;
struct LearningCardsServices;

// One learning card page by page, in a sheet: a header with the step count and a close
// button, the step's markdown text, and "back" and the main button. Confirming the last step
// completes the card (or starts it, for a card that asks for an action) and closes the view;
// under HISTORY it only closes.
class StepsWidget : public QWidget {
    Q_OBJECT

public:
    StepsWidget(const LearningCardsServices& services, Account account, LearningCard card,
        LearningCardStatus status, int startStep, QWidget* parent = nullptr);
    ~StepsWidget() override;

    // The view other features open by name ("StepsWidget"), with the arguments "cardId", "status"
    // (a LearningCardStatus value's name; ACTIVE when absent) and "startStep" (kept within the
    // card's steps), for the account the hub has selected. Without that account or a card of that
    // id it makes nothing and logs why.
    static std::unique_ptr<StepsWidget> makeNamed(
        const LearningCardsServices& services, const QVariantMap& arguments);
    // Opens the view in a sheet over `context`'s window.
    static void open(QWidget* context, const LearningCardsServices& services, const Account& account,
        const LearningCard& card, LearningCardStatus status, int startStep);

    int currentStep() const { return currentStep_; }
    bool isLastStep() const;
    QString heading() const;
    // The main button's label.
    const QString& mainLabel() const { return mainLabel_; }
    ProgressButton* mainButton() const { return main_; }
    ProgressButton* backButton() const { return back_; }

private:
    void rebuild();
    void onMain();
    QCoro::Task<void> finishCard();
    void close();

    const LearningCardsServices& services_;
    Account account_;
    LearningCard card_;
    LearningCardStatus status_;
    int currentStep_;
    QLabel* heading_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* buttons_ = nullptr;
    ProgressButton* back_ = nullptr;
    ProgressButton* main_ = nullptr;
    QString mainLabel_;
    bool finishing_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace zentavo
