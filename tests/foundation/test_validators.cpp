/*
 * Checks form validators, which return nullopt for acceptable text and a message otherwise, and
 * formatters, which decide what a field shows after an edit. The simple validators share one
 * table: a row names a check and a text, run() turns the name into a validator call, and the test
 * compares the result with the shared message. Composed validators, unique names, passwords and
 * formatters have tests of their own, since they need more input or several messages. A check
 * added to the table needs both a branch in run() and rows with exactly the same name.
 */
#include "foundation/argument_error.h"
#include "foundation/text_input_formatter.h"
#include "foundation/validators.h"
#include "support/foundation/scoped_localisations.h"

#include <QtTest>

using namespace zentavo;
using zentavo::testing::ScopedLocalisations;

namespace {

// Handed to the validators as their refusal text, so comparing with it tells a real refusal from
// other text that run() may return.
const QString message = QStringLiteral("wrong");

// The check names a validator of the table rows; the row gives the text (or "<none>").
std::optional<QString> run(const QString& check, const QString& text)
{
    // The table's text column holds plain strings, so a marker has to stand for an absent value.
    // This keeps "no value" apart from empty text, which has rows of its own.
    const std::optional<QString> value
        = text == QLatin1String("<none>") ? std::nullopt : std::optional<QString>(text);
    // Validators come in two shapes: some functions check the value at once, while others take
    // their settings first and return a validator, which is then called with the value.
    if (check == QLatin1String("required"))
        return Validators::requiredValidator(value, message);
    if (check == QLatin1String("max 999"))
        return Validators::maxValidator(value, message, 999);
    if (check == QLatin1String("min -999"))
        return Validators::minValidator(value, message, -999);
    if (check == QLatin1String("minLength 8"))
        return Validators::minLength(8, message)(value);
    if (check == QLatin1String("maxLength 3"))
        return Validators::maxLength(3, message)(value);
    if (check == QLatin1String("nonZero, companion 3"))
        return Validators::nonZeroValidator(message, 3)(value);
    if (check == QLatin1String("nonZero, companion 0"))
        return Validators::nonZeroValidator(message, 0)(value);
    if (check == QLatin1String("url"))
        return Validators::url(message)(value);
    if (check == QLatin1String("version"))
        return Validators::versionNumber(message)(value);
    if (check == QLatin1String("integer"))
        return Validators::integer(message)(value);
    if (check == QLatin1String("whole number"))
        return Validators::wholeNumber(message)(value);
    if (check == QLatin1String("two decimals"))
        return Validators::decimalNumber(2, message)(value);
    if (check == QLatin1String("keys"))
        return Validators::listOfKeys(message)(value);
    if (check == QLatin1String("email"))
        return Validators::emailValidator(value, message);
    if (check == QLatin1String("same as secret"))
        return Validators::same(QStringLiteral("secret"), message)(value);
    if (check == QLatin1String("pattern [0-9]{3}"))
        return Validators::patternString(QStringLiteral("[0-9]{3}"), message)(value);
    // A misspelt check name ends here. The text is neither nullopt nor the shared message, so such
    // a row fails whether it expects acceptance or refusal.
    return QStringLiteral("unknown check");
}

} // namespace

class TestValidators : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void checksAcceptOrGiveTheMessage_data()
    {
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("acceptable");
        // Check and text go into the row's name, so a failing row can be recognised in the test
        // output without counting.
        const auto row = [](const char* check, const char* text, bool acceptable) {
            QTest::addRow("%s: '%s'", check, text)
                << QString::fromUtf8(check) << QString::fromUtf8(text) << acceptable;
        };
        row("required", "", false);
        // Blanks alone count as nothing entered.
        row("required", "   ", false);
        row("required", "<none>", false);
        row("required", "a", true);
        // The limit itself is allowed. The text is read as a decimal number, with outer blanks and
        // exponents accepted, so " 1e2 " is 100 and passes, while 999.5 is just over the limit.
        // Empty text, words and NaN are refused.
        row("max 999", "999", true);
        row("max 999", "12.5", true);
        row("max 999", " 1e2 ", true);
        row("max 999", "999.5", false);
        row("max 999", "", false);
        row("max 999", "abc", false);
        row("max 999", "NaN", false);
        row("min -999", "-999", true);
        row("min -999", "-999.5", false);
        // Infinity is read as a number and lies above the lower limit, so it passes.
        row("min -999", "Infinity", true);
        // Empty text passes both length checks, even the one asking for 8 characters, so a field
        // that must be filled needs the required check as well.
        row("minLength 8", "", true);
        row("minLength 8", "abc", false);
        row("minLength 8", "abcdefgh", true);
        row("maxLength 3", "", true);
        row("maxLength 3", "abc", true);
        row("maxLength 3", "abcd", false);
        // Zero is acceptable as long as the companion number is not zero. With a companion of 0
        // the text itself must be a whole number other than zero, so empty text, no value and
        // "1.5" are refused along with "0".
        row("nonZero, companion 3", "0", true);
        row("nonZero, companion 0", "0", false);
        row("nonZero, companion 0", "", false);
        row("nonZero, companion 0", "<none>", false);
        row("nonZero, companion 0", "5", true);
        row("nonZero, companion 0", "1.5", false);
        // Empty text passes. Otherwise the rows expect http or https, a lower-case host and a
        // slash after it: the same address passes with its final slash and fails without it.
        row("url", "", true);
        row("url", "https://zentavo.app/", true);
        row("url", "https://www.zentavo.app/path?q=1", true);
        row("url", "http://kids.zentavo.app:8080/x", true);
        row("url", "https://zentavo.app", false);
        row("url", "ftp://zentavo.app/", false);
        row("url", "https://Zentavo.app/", false);
        row("url", "https://zentavo.example/", false); // an ending of seven letters
        // In many regular expression engines a plain $ also matches before a final line break, so
        // this row makes sure the whole text is compared. The version rows do the same.
        row("url", "https://zentavo.app/\n", false);
        // Exactly three numbers joined by points. Unlike the address check, this one refuses empty
        // text.
        row("version", "2.10.3", true);
        row("version", "2.10", false);
        row("version", "2.10.3 ", false);
        row("version", "2.10.3\n", false);
        row("version", "", false);
        row("integer", "-3", true);
        // A leading plus is fine here, while the whole number check further down refuses it.
        row("integer", "+3", true);
        row("integer", "", false);
        row("integer", "1.5", false);
        row("integer", "\u22123", false); // the typographic minus sign
        // An amount as typed: what is not a number of the field's kind is refused, never read as
        // the number a lenient reader finds in it.
        row("whole number", "", true);
        // Outer blanks are ignored, but what remains must be a number to its last character, so
        // "-5abc" is not read as -5.
        row("whole number", " -5 ", true);
        row("whole number", "-5abc", false);
        row("whole number", "2.5", false);
        row("whole number", "+5", false);
        row("whole number", "0x10", false);
        row("whole number", "1,000", false);
        row("whole number", "-", false);
        // Twenty digits exceed the largest signed 64-bit value, 9223372036854775807, so the amount
        // is refused instead of being wrapped or clipped.
        row("whole number", "99999999999999999999", false);
        row("two decimals", "", true);
        row("two decimals", "2.5", true);
        row("two decimals", "-0.25", true);
        // Digits may be missing on one side of the point, but not on both: ".5" and "5." pass, a
        // lone "." does not.
        row("two decimals", ".5", true);
        row("two decimals", "5.", true);
        row("two decimals", "2.555", false);
        row("two decimals", "2,5", false);
        // Exponents are refused here, although the max check reads them.
        row("two decimals", "1e3", false);
        row("two decimals", "1.5x", false);
        row("two decimals", ".", false);
        // Keys are separated by a bare comma: a blank after it or a comma at the end spoils the
        // list. Hyphens and underscores may stand inside a key.
        row("keys", "ab,c1", true);
        row("keys", "a-b,c_d", true);
        row("keys", "ab, c1", false);
        row("keys", "a", false);
        row("keys", "", false);
        row("keys", "ab,", false);
        row("keys", "1a", false);
        row("email", "", true);
        // Text of blanks alone counts as empty and passes, yet an address with a blank in front is
        // refused, so blanks are not trimmed from a filled field.
        row("email", "  ", true);
        row("email", "kid@zentavo.example", true);
        row("email", "first.last+tag@sub.zentavo.example", true);
        // A host without a point is acceptable, but a part of the host must not begin with a
        // hyphen.
        row("email", "kid@zentavo", true);
        row("email", "kid@", false);
        row("email", "kid zentavo.example", false);
        row("email", " kid@zentavo.example", false);
        row("email", "kid@-zentavo.example", false);
        // The comparison respects case, and an absent value does not count as the same.
        row("same as secret", "secret", true);
        row("same as secret", "Secret", false);
        row("same as secret", "<none>", false);
        row("pattern [0-9]{3}", "", true);
        // The pattern may match anywhere in the text: "123" inside "ab123cd" is enough, while
        // "ab12cd" has just two digits in a row. Empty text passes without a match.
        row("pattern [0-9]{3}", "ab123cd", true);
        row("pattern [0-9]{3}", "ab12cd", false);
    }

    void checksAcceptOrGiveTheMessage()
    {
        QFETCH(QString, check);
        QFETCH(QString, text);
        QFETCH(bool, acceptable);
        // Comparing the whole optional checks both the decision and, on refusal, that the given
        // message comes back unchanged.
        QCOMPARE(run(check, text), acceptable ? std::nullopt : std::optional<QString>(message));
    }

    void composeGivesTheFirstMessage()
    {
        // The order of the list decides which message appears: "x" stops at the integer check,
        // "-1" passes it and fails the minimum, and "4" passes both. An empty list has nothing to
        // refuse with, so it accepts even an absent value.
        const Validator validator = Validators::compose({ Validators::integer(QStringLiteral("integer")),
            Validators::min(0, QStringLiteral("zero or more")) });
        QCOMPARE(validator(QStringLiteral("x")), std::optional<QString>("integer"));
        QCOMPARE(validator(QStringLiteral("-1")), std::optional<QString>("zero or more"));
        QCOMPARE(validator(QStringLiteral("4")), std::nullopt);
        QCOMPARE(Validators::compose({})(std::nullopt), std::nullopt);
    }

    void uniqueNamesAllowAnItsOwnNameOnce_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<bool>("isEditing");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("acceptable");
        const QStringList rewards { "Gold", "Silver" };
        QTest::newRow("new item taking a name") << rewards << false << ""
                                                << "gold" << false;
        // Names are compared without regard to case or outer blanks, so " GOLD " collides with
        // "Gold".
        QTest::newRow("new item, blanks around") << rewards << false << ""
                                                 << " GOLD " << false;
        QTest::newRow("new item, free name") << rewards << false << ""
                                             << "Bronze" << true;
        // The edited item's name is itself in the list, so one match with it has to be allowed, or
        // saving without a rename would be refused.
        QTest::newRow("editing, keeping the name") << rewards << true << "Gold"
                                                   << "Gold" << true;
        QTest::newRow("editing, renaming to another") << rewards << true << "Silver"
                                                      << "GOLD" << false;
        // The allowance holds for the name exactly as it was. "gold" differs from the current
        // "Gold" but still matches it in the list, so it is refused.
        QTest::newRow("editing, changing case of own name") << rewards << true << "Gold"
                                                            << "gold" << false;
        // Two entries match "Gold" regardless of case. The item being edited accounts for one, so
        // the other is a real duplicate.
        QTest::newRow("editing, own name twice") << QStringList { "Gold", "gold" } << true << "Gold"
                                                 << "Gold" << false;
    }

    void uniqueNamesAllowAnItsOwnNameOnce()
    {
        QFETCH(QStringList, existing);
        QFETCH(bool, isEditing);
        QFETCH(QString, current);
        QFETCH(QString, text);
        QFETCH(bool, acceptable);
        const Validator validator
            = Validators::shouldNotMatchListOfStrings(existing, message, isEditing, current);
        QCOMPARE(validator(text), acceptable ? std::nullopt : std::optional<QString>(message));
        QCOMPARE(validator(std::nullopt), std::nullopt);
    }

    // The order of the steps matters as much as the steps. A row's password passes the earlier
    // steps and fails the next: "abcdefg" also lacks a capital and a digit, but its seven
    // characters are reported first. The last row passes all five, and its empty text stands for
    // no message.
    void passwordIsCheckedInFiveSteps_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << ""
                               << "Enter a password";
        QTest::newRow("seven lower-case letters") << "abcdefg"
                                                  << "At least 8 characters";
        QTest::newRow("eight upper-case letters") << "ABCDEFGH"
                                                  << "A lower-case letter";
        QTest::newRow("eight lower-case letters") << "abcdefgh"
                                                  << "An upper-case letter";
        QTest::newRow("eight letters, first upper-case") << "Abcdefgh"
                                                         << "A digit";
        QTest::newRow("seven letters and a digit") << "Abcdefg1"
                                                   << "";
    }

    void passwordIsCheckedInFiveSteps()
    {
        QFETCH(QString, password);
        QFETCH(QString, expected);
        // The validator's messages come from localisation tables, so these are set up before it is
        // made. The object has a name so that it lives until the end of the slot; a temporary
        // would be gone before the comparison.
        ScopedLocalisations tables({ { "app_constants", "error_message_password", "Enter a password" },
            { "app_constants", "error_message_min_password_len", "At least 8 characters" },
            { "app_constants", "error_message_password_small_az", "A lower-case letter" },
            { "app_constants", "error_message_password_big_az", "An upper-case letter" },
            { "app_constants", "error_message_password_09", "A digit" } });
        // Acceptance gives nullopt, which value_or turns into a null string. QString treats null
        // and empty as equal, so it matches the "" in the table.
        QCOMPARE(Validators::passwordValidator()(password).value_or(QString()), expected);
    }

    void badPatternIsRefusedWhenMade()
    {
        // The returned validator is not called here: a broken pattern must be reported while the
        // form is being built, not when somebody types.
        QVERIFY_THROWS_EXCEPTION(
            ArgumentError, Validators::patternString(QStringLiteral("(unclosed"), message));
    }

    // A row holds the field's text before an edit, the text the edit would give, and what the
    // field should show. Text that fits only in part is cut to that part by the decimal formatter,
    // while the other one goes back to the previous text.
    void formattersKeepTheMatchingParts_data()
    {
        QTest::addColumn<QString>("formatter");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("expected");
        QTest::newRow("third decimal dropped") << "decimal"
                                               << "12.34"
                                               << "12.345"
                                               << "12.34";
        QTest::newRow("pasted number trimmed") << "decimal"
                                               << ""
                                               << "12.345"
                                               << "12.34";
        // An unfinished number has to be let through, otherwise nobody could type on from "12." to
        // "12.5".
        QTest::newRow("point allowed") << "decimal"
                                       << "12"
                                       << "12."
                                       << "12.";
        QTest::newRow("letter after digits dropped") << "decimal"
                                                     << "12"
                                                     << "12a"
                                                     << "12";
        QTest::newRow("no digits keeps previous") << "decimal"
                                                  << "12"
                                                  << "a12"
                                                  << "12";
        // Empty text must not bring back the previous "1", or the last character could not be
        // deleted.
        QTest::newRow("field cleared") << "decimal"
                                       << "1"
                                       << ""
                                       << "";
        QTest::newRow("letter keeps previous") << "any"
                                               << "12"
                                               << "12a"
                                               << "12";
        // A negative number is typed sign first, so a lone minus has to be accepted as a step on
        // the way.
        QTest::newRow("minus alone") << "any"
                                     << ""
                                     << "-"
                                     << "-";
        QTest::newRow("negative number") << "any"
                                         << "-1"
                                         << "-12"
                                         << "-12";
        QTest::newRow("second minus keeps previous") << "any"
                                                     << "-12"
                                                     << "--12"
                                                     << "-12";
        // This formatter takes whole numbers, so the point that the decimal one accepts restores
        // "12" here.
        QTest::newRow("point keeps previous") << "any"
                                              << "12"
                                              << "12."
                                              << "12";
        QTest::newRow("field cleared, any") << "any"
                                            << "1"
                                            << ""
                                            << "";
    }

    void formattersKeepTheMatchingParts()
    {
        QFETCH(QString, formatter);
        QFETCH(QString, previous);
        QFETCH(QString, next);
        // Any name other than "decimal" selects digitsAny(), so rows for a third formatter need a
        // case of their own here.
        const TextInputFormatter& chosen = formatter == QLatin1String("decimal")
            ? FilteringTextInputFormatterExtension::digitWithTwoPlaceDecimal()
            : FilteringTextInputFormatterExtension::digitsAny();
        // QTEST reads the "expected" column itself, which is why it is not fetched above.
        QTEST(chosen.format(previous, next), "expected");
    }
};

QTEST_GUILESS_MAIN(TestValidators)
#include "test_validators.moc"
