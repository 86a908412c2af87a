#pragma once

#include "model/quiz_question.h"

#include <QMetaType>

// A question as a popup's result.
Q_DECLARE_METATYPE(zentavo::QuizQuestion)
