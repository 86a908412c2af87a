/*
 * Holds one process-wide factory in a function-local static, built on first use, so setFactory()
 * works even during static initialisation; make() gives null while it is unset.
 */
#include "foundation/text_to_speech.h"

namespace zentavo {

namespace {

TextToSpeech::Factory& installedFactory()
{
    static TextToSpeech::Factory factory;
    return factory;
}

} // namespace

void TextToSpeech::setFactory(Factory factory)
{
    installedFactory() = std::move(factory);
}

std::shared_ptr<TextToSpeech> TextToSpeech::make()
{
    const Factory& factory = installedFactory();
    return factory ? factory() : nullptr;
}

TextToSpeech::~TextToSpeech() = default;

} // namespace zentavo
