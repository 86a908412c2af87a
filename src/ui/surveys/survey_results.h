#pragma once

#include "foundation/stream_subscription.h"
#include "model/survey.h"
#include "model/survey_vote.h"

#include <QList>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace zentavo {

class ScreenFrame;
class SurveyService;

// A survey's live results: the total of its answers and, per option, the share and the count.
// An answer whose option number lies beyond the options (the text was edited after it was
// given) counts in the total only.
class SurveyResults : public QWidget {
    Q_OBJECT

public:
    SurveyResults(SurveyService& surveys, Survey survey, bool compact, QWidget* parent = nullptr);

    // One counter per option.
    static QList<int> counts(const QList<SurveyVote>& votes, qsizetype options);
    // The share in whole percent, halves away from zero; 0 without answers.
    static int percentage(int count, int total);

    const std::optional<QList<SurveyVote>>& votes() const { return votes_; }

private:
    void render();

    Survey survey_;
    bool compact_;
    std::optional<QList<SurveyVote>> votes_;
    ScreenFrame* frame_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    StreamSubscription subscription_;
};

} // namespace zentavo
