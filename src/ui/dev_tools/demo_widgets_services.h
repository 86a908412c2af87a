#pragma once

#include <QString>

namespace zentavo {

class GlobalDataHolder;
class QuizService;
class TimeService;

// What the component demo page reads: the quiz bank's sample question and the clock of the time
// fields and the switches' pauses. Filled by the app's registry (tests fill it from their rigs).
struct DemoWidgetsServices {
    GlobalDataHolder& holder;
    QuizService& quizzes;
    TimeService& time;
    // The picture the sample question shows in place of its own (the setting
    // "demoQuizMediaUrl"); empty: the question keeps its own.
    QString sampleMediaUrl {};
};

} // namespace zentavo
