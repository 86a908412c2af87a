/*
 * Keeps the table of tours and moves the published step along it. A caller passes in the step it
 * is showing; the holder finds that step's tour by comparing values and publishes its neighbour,
 * or nothing to end the tour. No position is stored, so the table is the only source of order. The
 * table stays unchanged after construction.
 */
#include "widgets/tour/guide_data_holder.h"

namespace zentavo {

namespace {

// Keys are plain ASCII literals, so fromLatin1 converts them exactly.
GuideEntity shown(const char* key, int number, int count, bool hasPrevious)
{
    return GuideEntity(QString::fromLatin1(key), number, count, hasPrevious);
}

GuideEntity action(const char* key)
{
    return GuideEntity::doAction(QString::fromLatin1(key));
}

// Both are passed as hasPrevious: they only set the flag on the step and do not affect what prev()
// does.
constexpr bool P = true;
constexpr bool first = false;

// Numbers and counts cover the shown steps only. Creating an activity has three entries but reads
// 1 of 2, an action, 2 of 2, so a new shown step means renumbering its whole tour by hand. Steps
// must differ between tours, since a lookup stops at the first tour that matches, and a tour's
// first key also names its do-not-show-again flag.
QList<GuideDataHolder::Tour> fixedTours()
{
    return {
        // Parent dashboard.
        { shown("guide_super_mum", 1, 6, first), shown("guide_dashboard_help", 2, 6, P),
            shown("guide_user_card_help", 3, 6, P), shown("guide_user_card_tokens", 4, 6, P),
            shown("guide_user_card_gems", 5, 6, P), shown("guide_user_card_pocket_money", 6, 6, P) },
        // Parent home, narrow layout.
        { shown("mobile_guide_chat_icon", 1, 4, first), shown("mobile_guide_add_activity", 2, 4, P),
            shown("mobile_guide_user_card_settings", 3, 4, P), shown("mobile_guide_tutorial", 4, 4, P) },
        // Child card: its first step offers the previous button too.
        { shown("mobile_guide_child_card_header", 1, 3, P),
            shown("mobile_guide_child_card_activities_area", 2, 3, P),
            shown("mobile_guide_child_card_expand_activity", 3, 3, P) },
        // Activities tabs.
        { shown("mobile_guide_activities_activity_tab", 1, 2, first),
            shown("mobile_guide_activities_template_tab", 2, 2, P) },
        // Transactions cards.
        { shown("mobile_guide_transactions_card_user", 1, 2, first),
            shown("mobile_guide_transactions_card_next", 2, 2, P) },
        // Creating an activity.
        { shown("mobile_guide_create_activity_title", 1, 2, first),
            action("mobile_guide_create_activity_insert_text"),
            shown("mobile_guide_create_activity_suggest_area_add_new", 2, 2, first) },
        // Editing an activity.
        { shown("mobile_guide_edit_activity_assign_user", 1, 4, first),
            shown("mobile_guide_edit_activity_add_reward", 2, 4, P),
            shown("mobile_guide_edit_activity_add_checklist", 3, 4, P),
            action("mobile_guide_edit_activity_open_advanced"),
            shown("mobile_guide_edit_activity_auto_approve", 4, 4, P) },
        // Choosing bonuses.
        { shown("mobile_guide_choice_bonus_select_one", 1, 3, first),
            action("mobile_guide_choice_bonus_add_scroll"),
            shown("mobile_guide_choice_bonus_add", 2, 3, first),
            shown("mobile_guide_choice_bonus_completed_x", 3, 3, P) },
        // A child's transactions.
        { shown("mobile_guide_user_transactions_balance_overview", 1, 4, first),
            shown("mobile_guide_user_transactions_balance_pocket_money", 2, 4, P),
            shown("mobile_guide_user_transactions_transfer", 3, 4, P),
            shown("mobile_guide_user_transactions_deposit_withdraw", 4, 4, P) },
        // Transfer.
        { shown("mobile_guide_user_transfer_button", 1, 4, first),
            shown("mobile_guide_user_transfer_select_user", 2, 4, P),
            shown("mobile_guide_user_transfer_value_to_convert", 3, 4, P),
            shown("mobile_guide_user_transfer_rate", 4, 4, P) },
        // Deposit and withdrawal.
        { shown("mobile_guide_user_deposit_withdraw_button", 1, 3, first),
            shown("mobile_guide_user_deposit_withdraw_select_user", 2, 3, P),
            shown("mobile_guide_user_deposit_withdraw_transaction_type", 3, 3, P) },
    };
}

} // namespace

GuideDataHolder::GuideDataHolder()
    : tours_(fixedTours())
{
}

void GuideDataHolder::next(const GuideEntity& step)
{
    // as_const keeps the loop from detaching the list, which would copy it when a caller holds a
    // copy of tours().
    for (const Tour& tour : std::as_const(tours_)) {
        // Equality covers all fields, so a step with the right key but another number is not
        // found.
        const qsizetype at = tour.indexOf(step);
        if (at < 0)
            continue;
        // At the last of three steps, 2 + 1 is not below 3 and nothing is published: the step
        // stays current until clear() is called. An action step is published like any other, and
        // passing over it is left to the listener.
        if (at + 1 < tour.size())
            currentStep_.add(tour.at(at + 1));
        return;
    }
}

void GuideDataHolder::prev(const GuideEntity& step)
{
    for (const Tour& tour : std::as_const(tours_)) {
        const qsizetype at = tour.indexOf(step);
        if (at < 0)
            continue;
        // The optional is spelled out because a step and nullopt have no common type for the
        // conditional. Going back from step 4 of editing an activity yields the action step before
        // it, not step 3.
        currentStep_.add(at > 0 ? std::optional<GuideEntity>(tour.at(at - 1)) : std::nullopt);
        return;
    }
}

void GuideDataHolder::clear()
{
    // Publishes the same empty value as prev() does at a first step, so listeners see one kind of
    // ending.
    currentStep_.add(std::nullopt);
}

bool GuideDataHolder::getDontShowAgain(const GuideEntity& step) const
{
    for (const Tour& tour : tours_) {
        // All steps of a tour share one flag, so asking with its third step reads what was set
        // with its first. A flag never set reads as false.
        if (tour.contains(step))
            return dontShowAgain_.value(tour.first().key(), false);
    }
    return false;
}

void GuideDataHolder::setDontShowAgain(const GuideEntity& step, bool value)
{
    for (const Tour& tour : std::as_const(tours_)) {
        // A step in no tour stores nothing. Renaming a tour's first key also changes the key its
        // flag is kept under.
        if (tour.contains(step))
            dontShowAgain_.insert(tour.first().key(), value);
    }
}

} // namespace zentavo
