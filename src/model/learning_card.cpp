/*
 * Builds a card from its fields and compares two cards. Texts are matched by joined key, not by
 * the wording shown, through helpers that go from a single key to an optional one to a list of
 * steps.
 */
#include "model/learning_card.h"

#include <algorithm>

namespace zentavo {

namespace {

bool sameKey(const LocKey& a, const LocKey& b)
{
    return a.joinedKey() == b.joinedKey();
}

bool sameKey(const std::optional<LocKey>& a, const std::optional<LocKey>& b)
{
    // The presence test comes first, so `*b` is read only when both hold a key; two absent labels
    // are equal.
    return a.has_value() == b.has_value() && (!a || sameKey(*a, *b));
}

bool sameSteps(const QList<LearningCard::Step>& a, const QList<LearningCard::Step>& b)
{
    // Passing both ends makes lists of different lengths unequal instead of reading past the
    // shorter one.
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const auto& x, const auto& y) {
        return sameKey(x.first(), y.first()) && sameKey(x.second(), y.second());
    });
}

} // namespace

LearningCard::LearningCard(Fields fields)
    : fields_(std::move(fields))
{
}

bool LearningCard::operator==(const LearningCard& other) const
{
    const Fields& a = fields_;
    const Fields& b = other.fields_;
    return a.id == b.id && sameKey(a.title, b.title) && a.subtitle == b.subtitle && a.color == b.color
        && a.gradient == b.gradient && a.image == b.image && sameSteps(a.steps, b.steps)
        && a.action == b.action && a.nextCards == b.nextCards && a.requiredCards == b.requiredCards
        && a.needsReview == b.needsReview && a.mirrored == b.mirrored;
}

} // namespace zentavo
