#pragma once

#include "widgets/badges/surveys_pending_builder.h"

namespace zentavo {

class CountBadge;

// The surveys the selected profile still has to answer, as the round pink counter; nothing
// at 0.
class SurveysToVoteBadge : public SurveysPendingBuilder {
    Q_OBJECT

public:
    explicit SurveysToVoteBadge(Sources sources, QWidget* parent = nullptr);

    CountBadge* badge() const;
};

} // namespace zentavo
