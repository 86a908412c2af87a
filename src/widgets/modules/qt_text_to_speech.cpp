#include "widgets/modules/qt_text_to_speech.h"

#include <QCoro/QCoroSignal>
#include <QPointer>
#include <QTextToSpeech>

namespace zentavo {

QtTextToSpeech::QtTextToSpeech()
    : engine_(std::make_unique<QTextToSpeech>())
{
}

QtTextToSpeech::~QtTextToSpeech() = default;

QCoro::Task<Outcome<void>> QtTextToSpeech::speak(QString text)
{
    QPointer<QTextToSpeech> engine(engine_.get());
    if (engine->state() == QTextToSpeech::Error)
        co_return Error(
            QStringLiteral("speech"), QStringLiteral("The speech engine failed: ") + engine->errorString());
    if (engine->availableVoices().isEmpty())
        co_return Error(QStringLiteral("speech"), QStringLiteral("The speech engine has no voice"));
    engine->say(text);
    // Speaking starts and ends with a change of state; stop() ends it the same way.
    while (engine) {
        const QTextToSpeech::State state = engine->state();
        if (state == QTextToSpeech::Error)
            co_return Error(QStringLiteral("speech"), engine->errorString());
        co_await qCoro(engine.data(), &QTextToSpeech::stateChanged);
        if (engine && engine->state() == QTextToSpeech::Ready)
            break;
    }
    co_return Outcome<void>::success();
}

void QtTextToSpeech::stop()
{
    engine_->stop();
}

} // namespace zentavo

zentavo::TextToSpeech* zentavo_create_text_to_speech()
{
    return new zentavo::QtTextToSpeech();
}
