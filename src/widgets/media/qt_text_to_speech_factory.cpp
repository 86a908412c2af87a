/*
 * Registers a maker of speech engines that looks up a function in a loadable library when an
 * engine is wanted, and takes the registration back on destruction.
 */
#include "widgets/media/qt_text_to_speech_factory.h"

#include "foundation/log_service.h"
#include "foundation/text_to_speech.h"
#include "widgets/platform/loadable_module.h"

namespace zentavo {

namespace {

using CreateSpeech = TextToSpeech* (*)();

LoadableModule& speechModule()
{
    // Built on first use and shared by later calls.
    static LoadableModule module(
        QStringLiteral("libzentavo_speech_qt.so"), QByteArrayLiteral("zentavo_create_text_to_speech"));
    return module;
}

} // namespace

QtTextToSpeechFactory::QtTextToSpeechFactory()
{
    TextToSpeech::setFactory([]() -> std::shared_ptr<TextToSpeech> {
        QString error;
        // The compiler cannot check this cast, so CreateSpeech must match the library's function
        // exactly.
        const auto create = reinterpret_cast<CreateSpeech>(speechModule().entry(&error));
        if (!create) {
            LogService::instance().warnN(QStringLiteral("Texts cannot be read aloud: ") + error);
            return nullptr;
        }
        return std::shared_ptr<TextToSpeech>(create());
    });
}

QtTextToSpeechFactory::~QtTextToSpeechFactory()
{
    TextToSpeech::setFactory({});
}

} // namespace zentavo
