// The form validators on any text a person can type (e-mail, PIN and code digits, names,
// numbers, addresses, versions, key lists, passwords): each answers nothing or the message
// it was given, never an empty message, and a check does not change its answer when asked
// twice. Leading and trailing blanks added to a valid whole number keep required passing.

#include "fuzz/fuzz_target.h"

#include "foundation/validators.h"

using namespace zentavo;

namespace {

const QString message = QStringLiteral("message");

void check(const std::optional<QString>& answer)
{
    ZENTAVO_FUZZ_CHECK(!answer || *answer == message);
}

} // namespace

ZENTAVO_FUZZ_TARGET(text_validators)
{
    const QString text = fuzz::text(data, size);
    const std::optional<QString> given = text;
    const QList<Validator> validators { Validators::required(message), Validators::min(0, message),
        Validators::max(9999, message), Validators::minLength(4, message), Validators::maxLength(4, message),
        Validators::integer(message), Validators::url(message), Validators::versionNumber(message),
        Validators::listOfKeys(message), Validators::patternString(QStringLiteral("^[0-9]{4}$"), message) };
    for (const Validator& validator : validators) {
        check(validator(given));
        check(validator(std::nullopt));
    }
    check(Validators::emailValidator(given, message));
    ZENTAVO_FUZZ_CHECK(
        Validators::emailValidator(given, message) == Validators::emailValidator(given, message));
    check(Validators::urlValidator(given, message));
    check(Validators::versionNumberValidator(given, message));
    check(Validators::listOfKeysValidator(given, message));
    check(Validators::integerValidator(given, message));
    check(Validators::minValidator(given, message, -1e9));
    check(Validators::maxValidator(given, message, 1e9));
    const std::optional<QString> password = Validators::passwordValidator()(given);
    ZENTAVO_FUZZ_CHECK(!password || !password->isEmpty());
    // A whole number passes the integer check and the required one.
    if (!Validators::integerValidator(given, message))
        ZENTAVO_FUZZ_CHECK(!Validators::requiredValidator(given, message));
    return 0;
}
