#pragma once

namespace zentavo {

// Installs the program's speech engine for the read-aloud buttons while it lives. The engine's
// module is loaded on the first tap; where it cannot be, the buttons read nothing.
class QtTextToSpeechFactory {
public:
    QtTextToSpeechFactory();
    ~QtTextToSpeechFactory();
    QtTextToSpeechFactory(const QtTextToSpeechFactory&) = delete;
    QtTextToSpeechFactory& operator=(const QtTextToSpeechFactory&) = delete;
};

} // namespace zentavo
