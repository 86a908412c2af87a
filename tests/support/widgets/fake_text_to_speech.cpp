/*
 * Replaces the speech factory with one that hands out recording engines, each shared between the
 * caller and the made list, so a test can still inspect it after the caller lets go.
 */
#include "support/widgets/fake_text_to_speech.h"

namespace zentavo {

QCoro::Task<Outcome<void>> FakeTextToSpeech::speak(QString text)
{
    // Without a voice the text is left out of spoken.
    if (!hasVoice_)
        co_return Error(QStringLiteral("speech"), QStringLiteral("no voice"));
    spoken.append(text);
    co_return Outcome<void>::success();
}

FakeTextToSpeechEngines::FakeTextToSpeechEngines(bool available, bool hasVoice)
{
    TextToSpeech::setFactory([this, available, hasVoice]() -> std::shared_ptr<TextToSpeech> {
        ++requests;
        if (!available)
            return nullptr;
        auto engine = std::make_shared<FakeTextToSpeech>(hasVoice);
        made.append(engine);
        return engine;
    });
}

FakeTextToSpeechEngines::~FakeTextToSpeechEngines()
{
    TextToSpeech::setFactory({});
}

} // namespace zentavo
