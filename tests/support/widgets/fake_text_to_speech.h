#pragma once

#include "foundation/text_to_speech.h"

#include <QList>
#include <QStringList>

#include <memory>

namespace zentavo {

// A speech engine that records what it was asked to read (at once) and how often it was
// stopped; without a voice each reading fails at once.
class FakeTextToSpeech : public TextToSpeech {
public:
    explicit FakeTextToSpeech(bool hasVoice)
        : hasVoice_(hasVoice)
    {
    }

    QCoro::Task<Outcome<void>> speak(QString text) override;
    void stop() override { ++stops; }

    QStringList spoken;
    int stops = 0;

private:
    bool hasVoice_;
};

// Installs fake engines as the factory for its lifetime and keeps every engine it made. With
// `available` false the factory makes none (no module); with `hasVoice` false the engines
// cannot speak.
class FakeTextToSpeechEngines {
public:
    explicit FakeTextToSpeechEngines(bool available = true, bool hasVoice = true);
    ~FakeTextToSpeechEngines();
    FakeTextToSpeechEngines(const FakeTextToSpeechEngines&) = delete;
    FakeTextToSpeechEngines& operator=(const FakeTextToSpeechEngines&) = delete;

    FakeTextToSpeech* last() const { return made.isEmpty() ? nullptr : made.last().get(); }

    QList<std::shared_ptr<FakeTextToSpeech>> made;
    // Asks for an engine, also when none was made.
    int requests = 0;
};

} // namespace zentavo
