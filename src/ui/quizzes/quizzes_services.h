#pragma once

namespace zentavo {

class GlobalDataHolder;
class ImageUploadUtils;
class QuizService;
class TimeService;
class UUIDService;

// What the quiz bank, the question editor and the player read and write, filled by the app's
// registry (tests fill it from their rigs).
struct QuizzesServices {
    // Whether the viewer is staff, for the editor's audience of a new question.
    GlobalDataHolder& holder;
    TimeService& time;
    QuizService& quizzes;
    // The editor's picture or video, stored under "quiz/".
    ImageUploadUtils& uploads;
    // Names the media of a question not stored yet.
    UUIDService& uuids;
};

} // namespace zentavo
