/*
 * Gives the base class a builder that makes a new CountBadge for each count; at 0 the badge exists
 * but stays hidden.
 */
#include "widgets/badges/surveys_to_vote_badge.h"

#include "widgets/badges/count_badge.h"

namespace zentavo {

SurveysToVoteBadge::SurveysToVoteBadge(Sources sources, QWidget* parent)
    : SurveysPendingBuilder(
        std::move(sources),
        [](int count, QWidget* owner) {
            auto* badge = new CountBadge(owner);
            badge->setCount(count);
            return badge;
        },
        parent)
{
}

CountBadge* SurveysToVoteBadge::badge() const
{
    // Each rebuild replaces the badge, so fetch it anew instead of keeping the pointer.
    return qobject_cast<CountBadge*>(content());
}

} // namespace zentavo

#include "moc_surveys_to_vote_badge.cpp"
