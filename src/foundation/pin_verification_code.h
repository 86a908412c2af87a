#pragma once

#include <QString>

namespace zentavo {

// The one-time code that proves a parent owns the e-mail address of a forgotten PIN. The
// program draws four numbers 0-25 ("3,0,25,7") and sends them to the backend, which mails
// their letter form ("DAZH"); the parent types the letters. Program and backend read the
// numbers with the same function, so the mailed code is the one the program checks.
class PinVerificationCode {
public:
    PinVerificationCode() = delete;

    // Four numbers from the system's secure random source, joined by ",".
    static QString generate();
    // The letter form of "n,n,n,n" (n → the (n+1)th letter A-Z); empty for anything else.
    static QString letters(const QString& numbers);
};

} // namespace zentavo
