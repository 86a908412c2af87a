#pragma once

#include "model/survey.h"

#include <QWidget>

namespace zentavo {

class SurveyService;

// One survey as a card. For a family: the question and one row per answer, a tap answers.
// For staff: the question (grey while switched off), the switch and the full results.
class SurveyCard : public QWidget {
    Q_OBJECT

public:
    SurveyCard(SurveyService& surveys, Survey survey, bool admin, QWidget* parent = nullptr);

    const Survey& survey() const { return survey_; }

Q_SIGNALS:
    void voted(int optionIndex);
    void enabledChanged(bool enabled);

private:
    Survey survey_;
};

} // namespace zentavo
