/*
 * Builds form-field checks as closures and also offers the plain checks that several of them
 * forward to. Each closure holds copies of its message and limits, so it can outlive the call that
 * made it. A check works out whether the text is acceptable and passes that to one helper, which
 * yields nothing or the message. Many optional-field checks accept an empty text, so a mandatory
 * field needs required() as well, joined through compose(), where the first message wins.
 */
#include "foundation/validators.h"

#include "foundation/argument_error.h"
#include "foundation/loc_key.h"
#include "foundation/parsing_utils.h"
#include "foundation/typed_number.h"

namespace zentavo {

namespace {

LocKey _loc(const QString& key, const QString& pageKey = QStringLiteral("app_constants"))
{
    return LocKey(pageKey, key);
}

// Folds an absent text into an empty one, so checks that use it cannot tell the two apart.
QString validatorsTextOf(const std::optional<QString>& text)
{
    return text.value_or(QString());
}

bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// The whole-text expressions below are wrapped by anchoredPattern, so "$" cannot accept a
// text that ends in a line break.
bool matchesWhole(const QRegularExpression& expression, const QString& text)
{
    return expression.match(text).hasMatch();
}

// Mind the direction: true means the text passes and gives nothing, false gives the message.
std::optional<QString> unless(bool acceptable, const QString& message)
{
    if (acceptable)
        return std::nullopt;
    return message;
}

} // namespace

Validator Validators::required(const QString& message)
{
    return [message](const std::optional<QString>& text) { return requiredValidator(text, message); };
}

Validator Validators::min(double minimum, const QString& message)
{
    return [minimum, message](
               const std::optional<QString>& text) { return minValidator(text, message, minimum); };
}

Validator Validators::max(double maximum, const QString& message)
{
    return [maximum, message](
               const std::optional<QString>& text) { return maxValidator(text, message, maximum); };
}

Validator Validators::minLength(qsizetype minimum, const QString& message)
{
    return [minimum, message](const std::optional<QString>& text) {
        const QString value = validatorsTextOf(text);
        // An empty text passes so that required() alone reports it. With a minimum of 8, ""
        // passes, "abc" gets the message, and eight blanks pass because nothing is trimmed here.
        return unless(value.isEmpty() || value.size() >= minimum, message);
    };
}

Validator Validators::maxLength(qsizetype maximum, const QString& message)
{
    return [maximum, message](const std::optional<QString>& text) {
        const QString value = validatorsTextOf(text);
        return unless(value.isEmpty() || value.size() <= maximum, message);
    };
}

Validator Validators::integer(const QString& message)
{
    return [message](const std::optional<QString>& text) { return integerValidator(text, message); };
}

Validator Validators::wholeNumber(const QString& message)
{
    return [message](const std::optional<QString>& text) {
        const QString value = validatorsTextOf(text);
        // Blanks count as not filled in and pass, unlike in integer(), which has no such
        // exception.
        return unless(isBlank(value) || TypedNumber::whole(value).has_value(), message);
    };
}

Validator Validators::decimalNumber(int maxDecimals, const QString& message)
{
    return [maxDecimals, message](const std::optional<QString>& text) {
        const QString value = validatorsTextOf(text);
        return unless(isBlank(value) || TypedNumber::decimal(value, maxDecimals).has_value(), message);
    };
}

Validator Validators::nonZeroValidator(const QString& message, qint64 second)
{
    return [message, second](const std::optional<QString>& text) {
        const std::optional<qint64> number = ParsingUtils::tryParseWhole(validatorsTextOf(text));
        const bool nonZero = number.has_value() && *number != 0;
        // Either number is enough. Text "0" with second 5 passes, "0" with second 0 gets the
        // message, and an unreadable text counts as zero, so it too passes when second is 5.
        return unless(nonZero || second != 0, message);
    };
}

Validator Validators::url(const QString& message)
{
    return [message](const std::optional<QString>& text) { return urlValidator(text, message); };
}

Validator Validators::versionNumber(const QString& message)
{
    return [message](const std::optional<QString>& text) { return versionNumberValidator(text, message); };
}

Validator Validators::listOfKeys(const QString& message)
{
    return [message](const std::optional<QString>& text) { return listOfKeysValidator(text, message); };
}

Validator Validators::same(const std::optional<QString>& other, const QString& message)
{
    // Compares the optionals themselves, so an absent text equals only an absent other, not an
    // empty one. The other text is captured when the validator is made; a field that changes later
    // needs a new validator.
    return [other, message](const std::optional<QString>& text) { return unless(text == other, message); };
}

Validator Validators::shouldNotMatchListOfStrings(const QStringList& existing, const QString& message,
    bool isEditing, const std::optional<QString>& currentText)
{
    // The list is a copy taken now; names added by the caller afterwards are not seen.
    return [existing, message, isEditing, currentText](
               const std::optional<QString>& text) -> std::optional<QString> {
        if (!text)
            return std::nullopt;
        const QString wanted = text->toLower().trimmed();
        // Counted rather than merely found, because an edited item is expected to meet its own
        // name once.
        qsizetype matches = 0;
        for (const QString& name : existing) {
            if (name.toLower().trimmed() == wanted)
                ++matches;
        }
        if (matches == 0)
            return std::nullopt;
        // The own name must be unchanged to the letter, while the clashes above ignore case and
        // outer blanks.
        if (!isEditing || text != currentText)
            return message;
        // The edited item keeps its own name; another item with the same name still clashes.
        return unless(matches < 2, message);
    };
}

Validator Validators::patternString(const QString& pattern, const QString& message)
{
    const QRegularExpression expression(pattern);
    // Checked when the validator is made, since an invalid expression never matches and would turn
    // down every non-empty text without a hint of the cause.
    if (!expression.isValid())
        throw ArgumentError(QStringLiteral("pattern"), expression.errorString());
    return patternRegExp(expression, message);
}

Validator Validators::patternRegExp(const QRegularExpression& expression, const QString& message)
{
    return [expression, message](const std::optional<QString>& text) {
        const QString value = validatorsTextOf(text);
        // A match anywhere in the text is enough; a caller that wants the whole text checked must
        // anchor the expression.
        return unless(value.isEmpty() || expression.match(value).hasMatch(), message);
    };
}

Validator Validators::compose(const QList<Validator>& validators)
{
    return [validators](const std::optional<QString>& text) -> std::optional<QString> {
        // Stops at the first message, so list order decides what the user sees and later
        // validators are not run. An empty list accepts everything.
        for (const Validator& validator : validators) {
            if (std::optional<QString> message = validator(text))
                return message;
        }
        return std::nullopt;
    };
}

Validator Validators::passwordValidator()
{
    // The order sets which message comes first: "abc" fails on length, "abcdefgh" on the missing
    // capital, "Abcdefgh" on the missing digit. required() must stay, because the other four let
    // an empty text pass. Message texts are resolved during this call.
    return compose({
        required(_loc(QStringLiteral("error_message_password")).text()),
        minLength(8, _loc(QStringLiteral("error_message_min_password_len")).text()),
        patternString(
            QStringLiteral("(?=.*[a-z])"), _loc(QStringLiteral("error_message_password_small_az")).text()),
        patternString(
            QStringLiteral("(?=.*[A-Z])"), _loc(QStringLiteral("error_message_password_big_az")).text()),
        patternString(
            QStringLiteral("(?=.*[0-9])"), _loc(QStringLiteral("error_message_password_09")).text()),
    });
}

std::optional<QString> Validators::requiredValidator(
    const std::optional<QString>& text, const QString& message)
{
    // Absent, empty and all-blank texts are refused alike.
    return unless(text.has_value() && !isBlank(*text), message);
}

std::optional<QString> Validators::minValidator(
    const std::optional<QString>& text, const QString& message, double minimum)
{
    const QString value = validatorsTextOf(text);
    // A blank text is refused here, so this check also makes the field mandatory, unlike the
    // length checks.
    if (isBlank(value))
        return message;
    const std::optional<double> number = ParsingUtils::tryParseNumber(value);
    // The limit itself is accepted, and a text that is no number gets the same message as one that
    // is too small.
    return unless(number.has_value() && *number >= minimum, message);
}

std::optional<QString> Validators::maxValidator(
    const std::optional<QString>& text, const QString& message, double maximum)
{
    const QString value = validatorsTextOf(text);
    // As with the minimum, a blank text fails even though it exceeds nothing.
    if (isBlank(value))
        return message;
    const std::optional<double> number = ParsingUtils::tryParseNumber(value);
    return unless(number.has_value() && *number <= maximum, message);
}

std::optional<QString> Validators::integerValidator(
    const std::optional<QString>& text, const QString& message)
{
    return unless(ParsingUtils::tryParseWhole(validatorsTextOf(text)).has_value(), message);
}

std::optional<QString> Validators::emailValidator(const std::optional<QString>& text, const QString& message)
{
    // Compiled once, on the first call, and shared by later ones. Each dot-separated part after
    // the @ has at most 1 + 61 + 1 = 63 characters and cannot start or end with a hyphen. A single
    // part without a dot is enough.
    static const QRegularExpression email(QRegularExpression::anchoredPattern(
        QStringLiteral("[a-zA-Z0-9.!#$%&'*+/=?^_`{|}~-]+@[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?"
                       "(?:\\.[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?)*")));
    const QString value = validatorsTextOf(text);
    return unless(isBlank(value) || matchesWhole(email, value), message);
}

std::optional<QString> Validators::urlValidator(const std::optional<QString>& text, const QString& message)
{
    // The host must be in lower case, and the slash after the host or port is required, so an
    // address ending at the host is refused.
    static const QRegularExpression address(QRegularExpression::anchoredPattern(QStringLiteral(
        "^(http:\\/\\/www\\.|https:\\/\\/www\\.|http:\\/\\/|https:\\/\\/)[a-z0-9]+([\\-\\.]{1}[a-z0-9]+)*"
        "\\.[a-z]{2,5}(:[0-9]{1,5})?(\\/.*)$")));
    const QString value = validatorsTextOf(text);
    // Only a truly empty text is let through; one made of blanks goes to the expression and fails.
    return unless(value.isEmpty() || matchesWhole(address, value), message);
}

std::optional<QString> Validators::versionNumberValidator(
    const std::optional<QString>& text, const QString& message)
{
    static const QRegularExpression version(
        QRegularExpression::anchoredPattern(QStringLiteral("^(\\d+\\.)(\\d+\\.)(\\d+)$")));
    const QString value = validatorsTextOf(text);
    return unless(!isBlank(value) && matchesWhole(version, value), message);
}

std::optional<QString> Validators::listOfKeysValidator(
    const std::optional<QString>& text, const QString& message)
{
    // The plus asks for at least one character after the first letter, so "a" fails and "ab"
    // passes.
    static const QRegularExpression key(
        QRegularExpression::anchoredPattern(QStringLiteral("^[a-zA-Z]([a-zA-Z0-9-_])+$")));
    const QString value = validatorsTextOf(text);
    if (isBlank(value))
        return message;
    // The split keeps empty parts and blanks, and both fail: "ab,cd" passes, while "ab, cd" and
    // "ab," get the message.
    for (const QString& part : value.split(QLatin1Char(','))) {
        if (!matchesWhole(key, part))
            return message;
    }
    return std::nullopt;
}

} // namespace zentavo
