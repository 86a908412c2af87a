#pragma once

#include "foundation/text_to_speech.h"

#include <memory>

class QTextToSpeech;

namespace zentavo {

// The program's speech engine on Qt's text to speech, with the system's default voice, rate
// and volume. It lives in a module of its own that the program loads on the first read-aloud
// tap, so the speech framework (and the synthesiser behind it) is not loaded before.
class QtTextToSpeech : public TextToSpeech {
public:
    QtTextToSpeech();
    ~QtTextToSpeech() override;

    QCoro::Task<Outcome<void>> speak(QString text) override;
    void stop() override;

private:
    std::unique_ptr<QTextToSpeech> engine_;
};

} // namespace zentavo

// The module's entry point: a new engine (the caller owns it).
extern "C" Q_DECL_EXPORT zentavo::TextToSpeech* zentavo_create_text_to_speech();
