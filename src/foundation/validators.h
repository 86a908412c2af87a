#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zentavo {

// A form-field validator: the field's text (or nothing) to nothing when acceptable, else the
// message to show under the field.
using Validator = std::function<std::optional<QString>(const std::optional<QString>& text)>;

// The program's form-field validators. Factories capture their message and parameters;
// the plain checks (names ending in Validator) take the text and the message directly.
// Messages are texts already resolved by the caller, as a rule from ErrorMessages; only the
// password validator builds its own. Where a check needs a text, an absent one reads as empty.
class Validators {
public:
    Validators() = delete;

    static Validator required(const QString& message);
    static Validator min(double minimum, const QString& message);
    static Validator max(double maximum, const QString& message);
    // An empty text passes both length checks; lengths count UTF-16 units.
    static Validator minLength(qsizetype minimum, const QString& message);
    static Validator maxLength(qsizetype maximum, const QString& message);
    static Validator integer(const QString& message);
    // The message unless the text is blank or a whole number as an amount field takes it
    // (TypedNumber::whole: no plus, group separator, exponent or hexadecimal).
    static Validator wholeNumber(const QString& message);
    // The message unless the text is blank or a number with at most `maxDecimals` decimals as an
    // amount field takes it (TypedNumber::decimal).
    static Validator decimalNumber(int maxDecimals, const QString& message);
    // The message when the text is not a whole number other than 0 and the companion
    // field's number `second` is 0 as well.
    static Validator nonZeroValidator(const QString& message, qint64 second);
    static Validator url(const QString& message);
    static Validator versionNumber(const QString& message);
    static Validator listOfKeys(const QString& message);
    // The message unless the text equals `other` exactly.
    static Validator same(const std::optional<QString>& other, const QString& message);
    // For names that must be unique among `existing` (compared lower-cased and trimmed); an
    // item being edited may keep its own current name once.
    static Validator shouldNotMatchListOfStrings(const QStringList& existing, const QString& message,
        bool isEditing, const std::optional<QString>& currentText);
    // The message when the text is not empty and the expression matches nowhere in it (it is
    // searched, not anchored). ArgumentError for an expression that does not compile.
    static Validator patternString(const QString& pattern, const QString& message);
    static Validator patternRegExp(const QRegularExpression& expression, const QString& message);
    // The first message of the validators in order; nothing when all pass.
    static Validator compose(const QList<Validator>& validators);

    // Required, at least 8 characters, a lower-case letter, an upper-case letter and a digit,
    // with the messages of page "app_constants". A new validator at each call.
    static Validator passwordValidator();

    // Present, not empty and not only blanks.
    static std::optional<QString> requiredValidator(
        const std::optional<QString>& text, const QString& message);
    // Not blank, a real number, at least `minimum`.
    static std::optional<QString> minValidator(
        const std::optional<QString>& text, const QString& message, double minimum);
    // Not blank, a real number, at most `maximum`.
    static std::optional<QString> maxValidator(
        const std::optional<QString>& text, const QString& message, double maximum);
    // A whole number.
    static std::optional<QString> integerValidator(
        const std::optional<QString>& text, const QString& message);
    // Blank, or a valid e-mail address as entered (the HTML living standard's syntax).
    static std::optional<QString> emailValidator(const std::optional<QString>& text, const QString& message);
    // Empty, or an http(s) address with a host name, a dot, an ending of two to five letters
    // and a path.
    static std::optional<QString> urlValidator(const std::optional<QString>& text, const QString& message);
    // Three dot-separated numbers, nothing around them.
    static std::optional<QString> versionNumberValidator(
        const std::optional<QString>& text, const QString& message);
    // Not blank, and every comma-separated part (not trimmed) a letter followed by one or more
    // letters, digits, "-" or "_".
    static std::optional<QString> listOfKeysValidator(
        const std::optional<QString>& text, const QString& message);
};

} // namespace zentavo
