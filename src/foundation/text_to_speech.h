#pragma once

#include "foundation/outcome.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>

namespace zentavo {

// Reads a text aloud. The program's engine speaks with the system's voices through a module
// loaded on first use; tests install a fake. An engine is made by whoever needs one and kept
// while it is needed.
class TextToSpeech {
public:
    using Factory = std::function<std::shared_ptr<TextToSpeech>()>;

    // The engine the read-aloud buttons make; none: nothing is read.
    static void setFactory(Factory factory);
    // A new engine; nothing when no factory is installed or the engine cannot be made here.
    static std::shared_ptr<TextToSpeech> make();

    virtual ~TextToSpeech();

    // Speaks `text` with the engine's defaults (voice, rate, volume) and completes when it has
    // been spoken or stopped; at once with an error when it cannot be spoken (no voice).
    [[nodiscard]] virtual QCoro::Task<Outcome<void>> speak(QString text) = 0;
    // Stops what is being spoken; nothing when silent.
    virtual void stop() = 0;

protected:
    TextToSpeech() = default;
};

} // namespace zentavo
