#pragma once

#include "foundation/outcome.h"
#include "foundation/tuple.h"
#include "model/learning_action_enum.h"
#include "model/learning_card.h"
#include "model/learning_card_status.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace zentavo {

class Account;
class AccountService;
class AppSharedPreferences;
class DiskFileCache;

// The built-in learning cards for parents, which of them a parent is offered now, and each
// account's progress through them in three lists of card ids on the account document
// ("startedLearningCards", "waitingReviewLearningCards", "completedLearningCards"). Each
// write is computed from the caller's copy of the account, replaces whole lists and goes
// through the account store, which logs a failure. UI thread only.
class LearningCardsService {
public:
    using AvailableCard = Tuple<LearningCard, LearningCardStatus>;

    static const QString cardsPage;
    static const QString releaseNotesPage;

    // fileCache keeps the pictures the step texts link to; none fetches nothing.
    LearningCardsService(
        AccountService& accounts, AppSharedPreferences& preferences, DiskFileCache* fileCache);

    // The 18 built-in cards in their fixed order.
    static const QList<LearningCard>& generalList();
    // The what's-new card of this version when its release notes have a text, else nothing.
    QList<LearningCard> whatsNewCard() const;
    // What the parent's carousel shows now: the what's-new card and the table's root cards,
    // follow-ups of done cards and cards whose required set is exactly the done set, less
    // the completed ones, in table order.
    QList<AvailableCard> getAvailableCards(const Account& account) const;
    // The table cards the account has done, in table order.
    QList<LearningCard> getCompletedLearningCards(const Account& account) const;
    // A table card; the what's-new card is not found by id.
    static std::optional<LearningCard> getCardById(const QString& id);

    // The card's steps were finished; its action is still to do. Always written.
    [[nodiscard]] QCoro::Task<Outcome<void>> started(const Account& account, const LearningCard& card);
    // The card's action was done, or a card without one was read to its end: it waits for
    // the parent's rating when it needs one and was started, else it is completed.
    [[nodiscard]] QCoro::Task<Outcome<void>> readyForReview(const Account& account, const LearningCard& card);
    // readyForReview for the table card that carries the action.
    [[nodiscard]] QCoro::Task<Outcome<void>> readyForReviewByAction(
        const Account& account, LearningActionEnum action);
    // From waiting for review to completed; nothing is written when neither list changes.
    [[nodiscard]] QCoro::Task<Outcome<void>> markCompleted(const Account& account, const LearningCard& card);

    // Keeps the pictures the table's step texts link to, once per service; failures are
    // ignored.
    void preloadImages();

    // This version without its build number; "" when unknown.
    QString applicationVersion() const;

private:
    AccountService& accounts_;
    AppSharedPreferences& preferences_;
    DiskFileCache* fileCache_ = nullptr;
    bool imagesPreloaded_ = false;
};

} // namespace zentavo
