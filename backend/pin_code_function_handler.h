#pragma once

#include <QString>

#include <memory>

namespace zentavo {

class DocumentDatabase;
class FunctionDispatcher;
class Outbox;

// "sendPinVerificationCode" {email, accountId, verificationCode}: mails the code
// ("n,n,n,n", each n 0–25, mailed as its letter form, PinVerificationCode) to a manager of that
// account only, and to one address at most a few times an hour, counted in a file that
// outlives a restart. The call carries no bearer, so without these checks anybody could mail
// anybody through us.
class PinCodeFunctionHandler {
public:
    static constexpr int mailsPerHour = 3;
    static constexpr qint64 windowMs = 3'600'000;

    struct Context {
        std::shared_ptr<DocumentDatabase> store;
        Outbox& outbox;
        // The owner-only file of the mails sent within the hour.
        QString sendLogPath;
    };

    static void registerWith(FunctionDispatcher& dispatcher, Context context);
};

} // namespace zentavo
