/*
 * Checks the localisation exports and the manifest that ship with the program, and that the label
 * and title functions find their texts in the English one. Helpers turn an export into rows by
 * joined key and collect what is wrong as a list of readable faults, so one run can show several
 * problems of a file at once. English is the reference: the other shipped languages are compared
 * with it by key and by placeholder. That comparison is itself tested with small made-up exports.
 * The label test loads the English table into LanguageState first and calls the label functions
 * afterwards, since they read the tables in force.
 */
#include "foundation/action_type.h"
#include "foundation/activity_status_enum.h"
#include "foundation/app_constants.h"
#include "foundation/button_text.h"
#include "foundation/confirmation_message.h"
#include "foundation/confirmation_title.h"
#include "foundation/dialog_title.h"
#include "foundation/error_messages.h"
#include "foundation/field_placeholder.h"
#include "foundation/localisation_payload.h"
#include "foundation/permission_enum.h"
#include "foundation/recurrence_type.h"
#include "foundation/session_status.h"
#include "foundation/table_label.h"
#include "foundation/tooltips.h"
#include "foundation/transaction_action.h"
#include "foundation/unlocked_goal_status.h"
#include "foundation/user_type.h"
#include "support/foundation/scoped_localisations.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

#include <utility>

using namespace zentavo;
using zentavo::testing::ScopedLocalisations;

namespace {

// Every label member with the texts of the shipped English export loaded.
QList<std::pair<QString, QString>> everyLabel()
{
    // Each pair holds the member's name, used in failure messages, and the text it gave at the
    // moment of this call. The list is a snapshot, so the tables must be loaded before it is
    // built. The members are written out one by one: a label added to one of these classes is
    // checked only once it has a row here, and a mistyped name would merely mislead in the
    // message.
    return {
        { QStringLiteral("TableLabel::ACCOUNTS"), TableLabel::ACCOUNTS() },
        { QStringLiteral("TableLabel::ACTION"), TableLabel::ACTION() },
        { QStringLiteral("TableLabel::AVATARS"), TableLabel::AVATARS() },
        { QStringLiteral("TableLabel::COUNTED"), TableLabel::COUNTED() },
        { QStringLiteral("TableLabel::COUNT_OF_SESSIONS"), TableLabel::COUNT_OF_SESSIONS() },
        { QStringLiteral("TableLabel::CREATED"), TableLabel::CREATED() },
        { QStringLiteral("TableLabel::DATE"), TableLabel::DATE() },
        { QStringLiteral("TableLabel::DESCRIPTION"), TableLabel::DESCRIPTION() },
        { QStringLiteral("TableLabel::DEVICE"), TableLabel::DEVICE() },
        { QStringLiteral("TableLabel::DEVICES"), TableLabel::DEVICES() },
        { QStringLiteral("TableLabel::DISCOUNT"), TableLabel::DISCOUNT() },
        { QStringLiteral("TableLabel::DURATION"), TableLabel::DURATION() },
        { QStringLiteral("TableLabel::EARNED"), TableLabel::EARNED() },
        { QStringLiteral("TableLabel::EMAIL"), TableLabel::EMAIL() },
        { QStringLiteral("TableLabel::EMAIL_VERIFIED"), TableLabel::EMAIL_VERIFIED() },
        { QStringLiteral("TableLabel::ENABLE"), TableLabel::ENABLE() },
        { QStringLiteral("TableLabel::END"), TableLabel::END() },
        { QStringLiteral("TableLabel::END_DATE"), TableLabel::END_DATE() },
        { QStringLiteral("TableLabel::FORCE_UPDATE"), TableLabel::FORCE_UPDATE() },
        { QStringLiteral("TableLabel::FREE"), TableLabel::FREE() },
        { QStringLiteral("TableLabel::FREE_TIME"), TableLabel::FREE_TIME() },
        { QStringLiteral("TableLabel::GEMS"), TableLabel::GEMS() },
        { QStringLiteral("TableLabel::MODE"), TableLabel::MODE() },
        { QStringLiteral("TableLabel::MODES"), TableLabel::MODES() },
        { QStringLiteral("TableLabel::MULTIPLIERS"), TableLabel::MULTIPLIERS() },
        { QStringLiteral("TableLabel::NAME"), TableLabel::NAME() },
        { QStringLiteral("TableLabel::NOTE"), TableLabel::NOTE() },
        { QStringLiteral("TableLabel::PIN_DEFINED"), TableLabel::PIN_DEFINED() },
        { QStringLiteral("TableLabel::PLATFORM_NAME"), TableLabel::PLATFORM_NAME() },
        { QStringLiteral("TableLabel::POCKET_MONEY"), TableLabel::POCKET_MONEY() },
        { QStringLiteral("TableLabel::PREAMBLE"), TableLabel::PREAMBLE() },
        { QStringLiteral("TableLabel::RELEASE_GROUPS"), TableLabel::RELEASE_GROUPS() },
        { QStringLiteral("TableLabel::RESULT"), TableLabel::RESULT() },
        { QStringLiteral("TableLabel::SCHEDULES"), TableLabel::SCHEDULES() },
        { QStringLiteral("TableLabel::SPENT"), TableLabel::SPENT() },
        { QStringLiteral("TableLabel::START"), TableLabel::START() },
        { QStringLiteral("TableLabel::START_DATE"), TableLabel::START_DATE() },
        { QStringLiteral("TableLabel::STATUS"), TableLabel::STATUS() },
        { QStringLiteral("TableLabel::TIME_USED"), TableLabel::TIME_USED() },
        { QStringLiteral("TableLabel::TOKENS"), TableLabel::TOKENS() },
        { QStringLiteral("TableLabel::TOKEN_TIME"), TableLabel::TOKEN_TIME() },
        { QStringLiteral("TableLabel::TOKEN_USED"), TableLabel::TOKEN_USED() },
        { QStringLiteral("TableLabel::TYPE"), TableLabel::TYPE() },
        { QStringLiteral("TableLabel::USER"), TableLabel::USER() },
        { QStringLiteral("TableLabel::VERSION_AND_BUILD"), TableLabel::VERSION_AND_BUILD() },
        { QStringLiteral("TableLabel::WHEN"), TableLabel::WHEN() },
        { QStringLiteral("ErrorMessages::ADD_REWARD"), ErrorMessages::ADD_REWARD() },
        { QStringLiteral("ErrorMessages::AVATAR_CONFIG"), ErrorMessages::AVATAR_CONFIG() },
        { QStringLiteral("ErrorMessages::AVATAR_CONFIG_DEBT"), ErrorMessages::AVATAR_CONFIG_DEBT() },
        { QStringLiteral("ErrorMessages::COMPARE_TIME"), ErrorMessages::COMPARE_TIME() },
        { QStringLiteral("ErrorMessages::EMAIL"), ErrorMessages::EMAIL() },
        { QStringLiteral("ErrorMessages::EMAIL_ALREADY_USE"), ErrorMessages::EMAIL_ALREADY_USE() },
        { QStringLiteral("ErrorMessages::EMAIL_EMPTY"), ErrorMessages::EMAIL_EMPTY() },
        { QStringLiteral("ErrorMessages::FAMILY_STEPS_PER_TOKEN"), ErrorMessages::FAMILY_STEPS_PER_TOKEN() },
        { QStringLiteral("ErrorMessages::GEMS_INTO_ONE_MONEY"), ErrorMessages::GEMS_INTO_ONE_MONEY() },
        { QStringLiteral("ErrorMessages::INTEGER"), ErrorMessages::INTEGER() },
        { QStringLiteral("ErrorMessages::INTEGER_ZERO_OR_GREATER"),
            ErrorMessages::INTEGER_ZERO_OR_GREATER() },
        { QStringLiteral("ErrorMessages::INVALID_KEYS"), ErrorMessages::INVALID_KEYS() },
        { QStringLiteral("ErrorMessages::INVALID_URL"), ErrorMessages::INVALID_URL() },
        { QStringLiteral("ErrorMessages::INVALID_VERSION_NUMBER"), ErrorMessages::INVALID_VERSION_NUMBER() },
        { QStringLiteral("ErrorMessages::MAX_FAMILY_STEPS_PER_TOKEN"),
            ErrorMessages::MAX_FAMILY_STEPS_PER_TOKEN() },
        { QStringLiteral("ErrorMessages::MAX_GEMS_INTO_ONE_MONEY"),
            ErrorMessages::MAX_GEMS_INTO_ONE_MONEY() },
        { QStringLiteral("ErrorMessages::MAX_LENGTH"), ErrorMessages::MAX_LENGTH() },
        { QStringLiteral("ErrorMessages::MAX_TOKENS_INTO_ONE_GEM"),
            ErrorMessages::MAX_TOKENS_INTO_ONE_GEM() },
        { QStringLiteral("ErrorMessages::MIN_FAMILY_STEPS_PER_TOKEN"),
            ErrorMessages::MIN_FAMILY_STEPS_PER_TOKEN() },
        { QStringLiteral("ErrorMessages::MIN_GEMS_INTO_ONE_MONEY"),
            ErrorMessages::MIN_GEMS_INTO_ONE_MONEY() },
        { QStringLiteral("ErrorMessages::MIN_PASSWORD_LENGTH"), ErrorMessages::MIN_PASSWORD_LENGTH() },
        { QStringLiteral("ErrorMessages::MIN_TOKENS_INTO_ONE_GEM"),
            ErrorMessages::MIN_TOKENS_INTO_ONE_GEM() },
        { QStringLiteral("ErrorMessages::NAME"), ErrorMessages::NAME() },
        { QStringLiteral("ErrorMessages::NAME_FOR_REWARD"), ErrorMessages::NAME_FOR_REWARD() },
        { QStringLiteral("ErrorMessages::NICKNAME_MIN"), ErrorMessages::NICKNAME_MIN() },
        { QStringLiteral("ErrorMessages::NICK_NAME"), ErrorMessages::NICK_NAME() },
        { QStringLiteral("ErrorMessages::NO_VERSIONS"), ErrorMessages::NO_VERSIONS() },
        { QStringLiteral("ErrorMessages::PASSWORD"), ErrorMessages::PASSWORD() },
        { QStringLiteral("ErrorMessages::PASSWORDS_DOES_NOT_MATCH"),
            ErrorMessages::PASSWORDS_DOES_NOT_MATCH() },
        { QStringLiteral("ErrorMessages::PASSWORD_09"), ErrorMessages::PASSWORD_09() },
        { QStringLiteral("ErrorMessages::PASSWORD_BIG_AZ"), ErrorMessages::PASSWORD_BIG_AZ() },
        { QStringLiteral("ErrorMessages::PASSWORD_SMALL_AZ"), ErrorMessages::PASSWORD_SMALL_AZ() },
        { QStringLiteral("ErrorMessages::PIN"), ErrorMessages::PIN() },
        { QStringLiteral("ErrorMessages::REQUIRED"), ErrorMessages::REQUIRED() },
        { QStringLiteral("ErrorMessages::SELECT_REWARD"), ErrorMessages::SELECT_REWARD() },
        { QStringLiteral("ErrorMessages::SURNAME"), ErrorMessages::SURNAME() },
        { QStringLiteral("ErrorMessages::TOKENS_INTO_ONE_GEM"), ErrorMessages::TOKENS_INTO_ONE_GEM() },
        { QStringLiteral("ErrorMessages::TRUST_LEVEL"), ErrorMessages::TRUST_LEVEL() },
        { QStringLiteral("FieldPlaceholder::ALLOW_CONCURRENCY"), FieldPlaceholder::ALLOW_CONCURRENCY() },
        { QStringLiteral("FieldPlaceholder::BUILD_NUMBER"), FieldPlaceholder::BUILD_NUMBER() },
        { QStringLiteral("FieldPlaceholder::BUILD_URL"), FieldPlaceholder::BUILD_URL() },
        { QStringLiteral("FieldPlaceholder::MAX_ALLOWED_TIME"), FieldPlaceholder::MAX_ALLOWED_TIME() },
        { QStringLiteral("FieldPlaceholder::MONTH"), FieldPlaceholder::MONTH() },
        { QStringLiteral("FieldPlaceholder::MULTIPLIER"), FieldPlaceholder::MULTIPLIER() },
        { QStringLiteral("FieldPlaceholder::NAME"), FieldPlaceholder::NAME() },
        { QStringLiteral("FieldPlaceholder::RECURRENCE"), FieldPlaceholder::RECURRENCE() },
        { QStringLiteral("FieldPlaceholder::RELEASE_NOTE_ITEMS"), FieldPlaceholder::RELEASE_NOTE_ITEMS() },
        { QStringLiteral("FieldPlaceholder::RELEASE_NOTE_POSTSCRIPT"),
            FieldPlaceholder::RELEASE_NOTE_POSTSCRIPT() },
        { QStringLiteral("FieldPlaceholder::RELEASE_NOTE_PREAMBLE"),
            FieldPlaceholder::RELEASE_NOTE_PREAMBLE() },
        { QStringLiteral("FieldPlaceholder::SURNAME"), FieldPlaceholder::SURNAME() },
        { QStringLiteral("FieldPlaceholder::TITLE_OPTIONAL"), FieldPlaceholder::TITLE_OPTIONAL() },
        { QStringLiteral("FieldPlaceholder::UN_ALLOWED_MULTIPLIER"),
            FieldPlaceholder::UN_ALLOWED_MULTIPLIER() },
        { QStringLiteral("FieldPlaceholder::USER_BASE_TIME"), FieldPlaceholder::USER_BASE_TIME() },
        { QStringLiteral("FieldPlaceholder::VALIDATION"), FieldPlaceholder::VALIDATION() },
        { QStringLiteral("FieldPlaceholder::VERSION"), FieldPlaceholder::VERSION() },
        { QStringLiteral("FieldPlaceholder::WARNING"), FieldPlaceholder::WARNING() },
        { QStringLiteral("DialogTitle::ACCOUNT_EDIT"), DialogTitle::ACCOUNT_EDIT() },
        { QStringLiteral("DialogTitle::ACTIVITY_ADD"), DialogTitle::ACTIVITY_ADD() },
        { QStringLiteral("DialogTitle::ACTIVITY_ADD_TEMPLATE"), DialogTitle::ACTIVITY_ADD_TEMPLATE() },
        { QStringLiteral("DialogTitle::ACTIVITY_EDIT"), DialogTitle::ACTIVITY_EDIT() },
        { QStringLiteral("DialogTitle::ACTIVITY_EDIT_TEMPLATE"), DialogTitle::ACTIVITY_EDIT_TEMPLATE() },
        { QStringLiteral("DialogTitle::CALENDAR_ADD"), DialogTitle::CALENDAR_ADD() },
        { QStringLiteral("DialogTitle::CALENDAR_EDIT"), DialogTitle::CALENDAR_EDIT() },
        { QStringLiteral("DialogTitle::GOAL_ADD"), DialogTitle::GOAL_ADD() },
        { QStringLiteral("DialogTitle::GOAL_EDIT"), DialogTitle::GOAL_EDIT() },
        { QStringLiteral("DialogTitle::MODE_RULE_ADD"), DialogTitle::MODE_RULE_ADD() },
        { QStringLiteral("DialogTitle::MODE_RULE_EDIT"), DialogTitle::MODE_RULE_EDIT() },
        { QStringLiteral("DialogTitle::RELEASE_NOTES_ADD"), DialogTitle::RELEASE_NOTES_ADD() },
        { QStringLiteral("DialogTitle::RELEASE_NOTES_EDIT"), DialogTitle::RELEASE_NOTES_EDIT() },
        { QStringLiteral("DialogTitle::RELEASE_NOTIFICATION_ADD"), DialogTitle::RELEASE_NOTIFICATION_ADD() },
        { QStringLiteral("DialogTitle::RELEASE_NOTIFICATION_EDIT"),
            DialogTitle::RELEASE_NOTIFICATION_EDIT() },
        { QStringLiteral("SessionStatus::LIVE"), SessionStatus::LIVE() },
        { QStringLiteral("SessionStatus::OFFLINE"), SessionStatus::OFFLINE() },
        { QStringLiteral("Tooltips::AVATAR_NAME"), Tooltips::AVATAR_NAME() },
        { QStringLiteral("Tooltips::MAXIMUM_MONEY_DEBT_ALLOWED"), Tooltips::MAXIMUM_MONEY_DEBT_ALLOWED() },
        { QStringLiteral("Tooltips::MAXIMUM_TOKEN_DEBT_ALLOWED"), Tooltips::MAXIMUM_TOKEN_DEBT_ALLOWED() },
        { QStringLiteral("Tooltips::MINUTES_PER_TOKEN"), Tooltips::MINUTES_PER_TOKEN() },
        { QStringLiteral("Tooltips::TRUST_LEVEL"), Tooltips::TRUST_LEVEL() },
        { QStringLiteral("Tooltips::USER_TYPE"), Tooltips::USER_TYPE() },
        { QStringLiteral("ButtonText::DELETE"), ButtonText::DELETE() },
        { QStringLiteral("ButtonText::NO"), ButtonText::NO() },
        { QStringLiteral("ButtonText::OK"), ButtonText::OK() },
        { QStringLiteral("ButtonText::REQUEST_INDIVIDUAL"), ButtonText::REQUEST_INDIVIDUAL() },
        { QStringLiteral("ButtonText::SEND"), ButtonText::SEND() },
        { QStringLiteral("ButtonText::YES"), ButtonText::YES() },
        { QStringLiteral("ButtonText::LOGOUT"), ButtonText::LOGOUT() },
        { QStringLiteral("ConfirmationTitle::ACTIVITY"), ConfirmationTitle::ACTIVITY() },
        { QStringLiteral("ConfirmationTitle::ACTIVITY_TEMPLATE"), ConfirmationTitle::ACTIVITY_TEMPLATE() },
        { QStringLiteral("ConfirmationTitle::CALENDAR"), ConfirmationTitle::CALENDAR() },
        { QStringLiteral("ConfirmationTitle::GOAL"), ConfirmationTitle::GOAL() },
        { QStringLiteral("ConfirmationTitle::IMAGE"), ConfirmationTitle::IMAGE() },
        { QStringLiteral("ConfirmationTitle::MODE_RULE"), ConfirmationTitle::MODE_RULE() },
        { QStringLiteral("ConfirmationTitle::RELEASE_NOTE"), ConfirmationTitle::RELEASE_NOTE() },
        { QStringLiteral("ConfirmationTitle::RELEASE_NOTIFICATION"),
            ConfirmationTitle::RELEASE_NOTIFICATION() },
        { QStringLiteral("ConfirmationTitle::SURVEY"), ConfirmationTitle::SURVEY() },
        { QStringLiteral("ConfirmationTitle::TIME_SLOT"), ConfirmationTitle::TIME_SLOT() },
        { QStringLiteral("ConfirmationMessage::ACTIVITY"), ConfirmationMessage::ACTIVITY() },
        { QStringLiteral("ConfirmationMessage::ACTIVITY_TEMPLATE"),
            ConfirmationMessage::ACTIVITY_TEMPLATE() },
        { QStringLiteral("ConfirmationMessage::CALENDAR"), ConfirmationMessage::CALENDAR() },
        { QStringLiteral("ConfirmationMessage::GOAL"), ConfirmationMessage::GOAL() },
        { QStringLiteral("ConfirmationMessage::IMAGE"), ConfirmationMessage::IMAGE() },
        { QStringLiteral("ConfirmationMessage::MODE_RULE"), ConfirmationMessage::MODE_RULE() },
        { QStringLiteral("ConfirmationMessage::RELEASE_NOTE"), ConfirmationMessage::RELEASE_NOTE() },
        { QStringLiteral("ConfirmationMessage::RELEASE_NOTIFICATION"),
            ConfirmationMessage::RELEASE_NOTIFICATION() },
        { QStringLiteral("ConfirmationMessage::SURVEY"), ConfirmationMessage::SURVEY() },
        { QStringLiteral("ConfirmationMessage::TIME_SLOT"), ConfirmationMessage::TIME_SLOT() },
        { QStringLiteral("ConfirmationTitle::BONUS"), ConfirmationTitle::BONUS() },
        { QStringLiteral("ConfirmationTitle::REWARD"), ConfirmationTitle::REWARD() },
        { QStringLiteral("ConfirmationTitle::ACTIVITY_TEMPLATE_MULTI"),
            ConfirmationTitle::ACTIVITY_TEMPLATE_MULTI() },
        { QStringLiteral("ConfirmationMessage::REWARD"), ConfirmationMessage::REWARD() },
        { QStringLiteral("ConfirmationMessage::ACTIVITY_TEMPLATE_MULTI"),
            ConfirmationMessage::ACTIVITY_TEMPLATE_MULTI() },
    };
}

// Every localised enumeration title.
QList<std::pair<QString, QString>> everyTitle()
{
    // Unlike the labels, the titles come from enumValues(), so a new value of one of these
    // enumerations is checked without a change here. The first half of a pair is the value's text
    // form, for the failure message.
    QList<std::pair<QString, QString>> titles;
    for (UserType value : enumValues<UserType>())
        titles.append({ textForm(value), title(value) });
    for (PermissionEnum value : enumValues<PermissionEnum>())
        titles.append({ textForm(value), title(value) });
    for (ActivityStatusEnum value : enumValues<ActivityStatusEnum>())
        titles.append({ textForm(value), title(value) });
    for (RecurrenceType value : enumValues<RecurrenceType>())
        titles.append({ textForm(value), title(value) });
    for (TransactionAction value : enumValues<TransactionAction>())
        titles.append({ textForm(value), title(value) });
    // This enumeration has two titles for a value, one of them from parentTitle(). Both are
    // listed, and the added " parent" tells them apart when one fails.
    for (UnlockedGoalStatus value : enumValues<UnlockedGoalStatus>()) {
        titles.append({ textForm(value), title(value) });
        titles.append({ textForm(value) + QStringLiteral(" parent"), parentTitle(value) });
    }
    // The days come as finished texts without a value to name them, so they share the label "day";
    // the text shown in the message has to tell which one failed.
    for (const QString& day : AppConstants::DAYS_FULL_MODES())
        titles.append({ QStringLiteral("day"), day });
    return titles;
}

// The placeholders of a text: how many "{}" it has and which "{name}" it names.
std::pair<int, QSet<QString>> placeholdersOf(const QString& text)
{
    // At least one character is needed between the braces, so "{}" is not taken for a name, and
    // neither is "{0}", since a name starts with a letter or an underscore. Being static, the
    // expression is built once and not for each text.
    static const QRegularExpression named(QStringLiteral("\\{([A-Za-z_][A-Za-z0-9_]*)\\}"));
    // A set, because a translation may need another word order or may name the same value twice:
    // "{a} and {b}" and "{b}, {a}, {b}" count as equal.
    QSet<QString> names;
    for (const QRegularExpressionMatch& match : named.globalMatch(text))
        names.insert(match.captured(1));
    // The bare "{}" have no names, so only their number can be compared. "{} gems for {name}"
    // gives 1 and the set with "name".
    return { int(text.count(QStringLiteral("{}"))), names };
}

// The rows of a payload by joined key; a malformed payload or a repeated key is a fault.
QHash<QString, QString> rowsOf(const QByteArray& payload, const QString& name, QStringList& faults)
{
    // Faults are added to the caller's list and not returned, so that several calls can fill one
    // report. The rows that could be read are returned even when others were faulty.
    QHash<QString, QString> rows;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(payload, &error);
    // Both conditions are needed: text can be valid JSON and still not be an export. A document
    // whose root is not an object gives an empty object here, so its "items" is no array and it
    // lands in the same branch.
    if (error.error != QJsonParseError::NoError
        || !document.object().value(QStringLiteral("items")).isArray()) {
        faults.append(name + QStringLiteral(": not an export"));
        // The empty result makes translationFaults() also report each English key as missing when
        // the translated file is the unreadable one. The "not an export" fault comes first in that
        // list and is the cause of the others.
        return rows;
    }
    for (const QJsonValue& row : document.object().value(QStringLiteral("items")).toArray()) {
        const QJsonArray cells = row.toArray();
        // A row is exactly page, key and text, each a string. A number or null in a cell would
        // otherwise turn into an empty string through toString() and go unnoticed.
        if (cells.size() != 3 || !cells.at(0).isString() || !cells.at(1).isString()
            || !cells.at(2).isString()) {
            // The row is printed as compact JSON so that it can be found in the file. An item that
            // is not an array at all shows up as [].
            faults.append(name + QStringLiteral(": malformed row ")
                + QString::fromUtf8(QJsonDocument(cells).toJson(QJsonDocument::Compact)));
            // Skipping just this row lets the check go on to the rest of the file.
            continue;
        }
        // The same "page::key" form that a missing text shows, so a fault can be compared directly
        // with what appears on screen.
        const QString joined = cells.at(0).toString() + QStringLiteral("::") + cells.at(1).toString();
        // The repeat has to be looked for before the insert, which replaces the earlier text.
        // After a repeat the later text is the one that is compared with English.
        if (rows.contains(joined))
            faults.append(name + QStringLiteral(": repeated key ") + joined);
        rows.insert(joined, cells.at(2).toString());
    }
    return rows;
}

// What keeps a translation from standing in for the English export: a key English has that it
// lacks, a key English does not have (other than a plural category of a counting text, one
// that English has with "_one"), or a text whose placeholders differ from English's.
QStringList translationFaults(
    const QByteArray& englishPayload, const QByteArray& translatedPayload, const QString& name)
{
    // The check runs in both directions: first from English to the translation for missing keys,
    // then from the translation to English for keys too many and for placeholders. An empty list
    // means the file can stand in for English.
    QStringList faults;
    // Faults of the English export itself go into the same list under the name "en", so a broken
    // reference is reported and not mistaken for a good one.
    const QHash<QString, QString> english = rowsOf(englishPayload, QStringLiteral("en"), faults);
    const QHash<QString, QString> translated = rowsOf(translatedPayload, name, faults);
    // A hash has no fixed order, so the faults may come in a different order from run to run;
    // nothing should rely on which one is first. This loop also asks for the "_one" rows of
    // English, even from a language that has no singular form of its own.
    for (auto it = english.constBegin(); it != english.constEnd(); ++it) {
        if (!translated.contains(it.key()))
            faults.append(name + QStringLiteral(": no text for ") + it.key());
    }
    // "_one" is left out on purpose: English has such rows itself, so a translated "_one" must
    // match an English key directly. The expression works on the joined key, so for
    // "global::gems_few" the captured part is "global::gems", with its page.
    static const QRegularExpression category(QStringLiteral("^(.*)_(zero|two|few|many)$"));
    for (auto it = translated.constBegin(); it != translated.constEnd(); ++it) {
        QString counterpart = it.key();
        // The exact key is tried first. An English key that merely happens to end in "_many" is
        // thus compared with its own text and not taken for a plural form.
        if (!english.contains(counterpart)) {
            const QRegularExpressionMatch form = category.match(it.key());
            // Three things must hold for an extra form: the ending is a plural category, English
            // has the key without it, and English has that key with "_one". "page::ok_few" fails
            // the last one, since "ok" is a plain text that does not count anything.
            if (!form.hasMatch() || !english.contains(form.captured(1))
                || !english.contains(form.captured(1) + QStringLiteral("_one"))) {
                faults.append(name + QStringLiteral(": a key English does not have: ") + it.key());
                // Without an English counterpart there is nothing to compare the placeholders
                // with, and going on would add a second, misleading fault for the same key.
                continue;
            }
            // A form English lacks is held against the text under the plain key:
            // "global::gems_few" against "global::gems".
            counterpart = form.captured(1);
        }
        // Keys missing from the translation do not reach this point, as the loop walks the
        // translated rows; they have been reported above. The translated text is put into the
        // fault so that the lost or renamed placeholder can be seen.
        if (placeholdersOf(it.value()) != placeholdersOf(english.value(counterpart)))
            faults.append(name + QStringLiteral(": placeholders of ") + it.key() + QStringLiteral(" differ: ")
                + it.value());
    }
    return faults;
}

// A small English export and a made-up translation of it, rows given as (page, key, text).
QByteArray exportOf(const QList<std::tuple<QString, QString, QString>>& rows)
{
    // Builds the shape that rowsOf() reads, an object with an "items" array of three-cell rows, so
    // the made-up files take the same way through the check as the shipped ones.
    QJsonArray items;
    for (const auto& [page, key, text] : rows)
        items.append(QJsonArray { page, key, text });
    return QJsonDocument(QJsonObject { { QStringLiteral("items"), items } }).toJson();
}

} // namespace

// The tests go from the form of the English export and its manifest entry, through the comparison
// of translations, to the texts the program shows. The comparison is first tried on made-up rows,
// which helps to tell a fault in the check from a fault in a shipped file.
class TestLocalisationExport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Here the first bad row ends the test, because QCOMPARE and QVERIFY2 return from the function
    // on failure. rowsOf(), by contrast, collects its faults and goes on.
    void shippedPayloadIsWellFormedWithoutRepeatedKeys()
    {
        const QByteArray payload = LocalisationPayload::bundledEnglishPayload();
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(payload, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QSet<QString> joinedKeys;
        const QJsonArray items = document.object().value(QStringLiteral("items")).toArray();
        // An export without "items", or with none in it, would pass the loop below without a
        // single check, so it is refused here.
        QVERIFY(!items.isEmpty());
        for (const QJsonValue& row : items) {
            const QJsonArray cells = row.toArray();
            // The size comes first, as the checks below read the cells by position.
            QCOMPARE(cells.size(), 3);
            for (const QJsonValue& cell : cells)
                QVERIFY2(cell.isString(), qPrintable(QJsonDocument(cells).toJson(QJsonDocument::Compact)));
            // An English text of blanks alone counts as missing. English is the last table asked,
            // so such a text would reach the screen as an empty label.
            QVERIFY2(!cells.at(2).toString().trimmed().isEmpty(), qPrintable(cells.at(1).toString()));
            const QString joined = cells.at(0).toString() + QStringLiteral("::") + cells.at(1).toString();
            QVERIFY2(!joinedKeys.contains(joined), qPrintable(QStringLiteral("repeated key ") + joined));
            // Recorded only after the check above, or each key would be found as its own repeat.
            joinedKeys.insert(joined);
        }
        // The raw rows have been checked; now the program's own parser gets the same bytes. An
        // empty result means that it refused the payload, and the test must stop before the table
        // is read.
        const std::optional<LocalisationTable> table = LocalisationPayload::parse(payload, LangEnum::EN);
        QVERIFY(table.has_value());
        // Equal sizes show that the parser has neither dropped a row nor merged two different keys
        // into one.
        QCOMPARE(table->size(), joinedKeys.size());
    }

    void manifestAnnouncesTheShippedPayload()
    {
        // A level missing from the manifest gives an empty object and no error, so the chain can
        // be followed without checks in between. The test then fails at the comparison of the
        // hash, with an empty text on the manifest's side.
        const QJsonObject english = QJsonDocument::fromJson(LocalisationPayload::bundledManifest())
                                        .object()
                                        .value(QStringLiteral("locales"))
                                        .toObject()
                                        .value(QStringLiteral("en"))
                                        .toObject();
        // A stale fingerprint would keep installed programs on their cached texts.
        const QByteArray digest = QCryptographicHash::hash(
            LocalisationPayload::bundledEnglishPayload(), QCryptographicHash::Sha256)
                                      .toHex();
        // The digest is taken over the bytes as shipped and written in lower-case hex. Changing so
        // much as a line end in the export therefore calls for a new hash in the manifest, and an
        // upper-case one would not match.
        QCOMPARE(english.value(QStringLiteral("hash")).toString(), QString::fromLatin1(digest));
        // Only the presence of a text is asked for here; manifestAnnouncesEveryShippedExport()
        // compares the address itself.
        QVERIFY(english.value(QStringLiteral("url")).isString());
    }

    void translationCheckFindsWhatAFileLacksOrAdds_data()
    {
        using Rows = QList<std::tuple<QString, QString, QString>>;
        // The second column is a part of the expected fault, and an empty one means that no fault
        // is expected.
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QString>("fault");
        // A complete translation of the small English export in the test below, plus "gems_few",
        // which English lacks. The cases change it by position: 0 is "gems", 2 is "gems_few", 3 is
        // "hello", and "ok" is last.
        const Rows whole { { "global", "gems", "{} gemmes" }, { "global", "gems_one", "{} gemme" },
            { "global", "gems_few", "{} gemmes" }, { "page", "hello", "Bonjour {name}" },
            { "page", "ok", "OK" } };
        QTest::newRow("whole, with a plural category of a counting text") << whole << "";
        // Each case starts from a fresh copy with a single change, so that it can be expected to
        // give exactly one fault.
        Rows lacking = whole;
        lacking.removeLast();
        QTest::newRow("a key missing") << lacking << "no text for page::ok";
        Rows stray = whole;
        // The ending is a valid category and "page::ok" exists, but there is no "page::ok_one" in
        // English, so the row is refused as an unknown key.
        stray.append({ "page", "ok_few", "OK" });
        QTest::newRow("a category of a text that does not count")
            << stray << "a key English does not have: page::ok_few";
        Rows unknown = whole;
        // "extra" has no category ending, so this case is refused by the first of the three
        // conditions and the one above by the last.
        unknown.append({ "page", "extra", "x" });
        QTest::newRow("a key English does not have") << unknown << "a key English does not have: page::extra";
        Rows lost = whole;
        // The text has no "{}" where English has one, so the reader would not see the number.
        lost[0] = { "global", "gems", "gemmes" };
        QTest::newRow("a {} lost") << lost << "placeholders of global::gems differ";
        Rows renamed = whole;
        // The number of "{}" is 0 on both sides; only the sets of names differ, "nom" against
        // "name". This case would pass if the bare placeholders alone were counted.
        renamed[3] = { "page", "hello", "Bonjour {nom}" };
        QTest::newRow("a named placeholder renamed") << renamed << "placeholders of page::hello differ";
        Rows fewLost = whole;
        // "gems_few" has no English text of its own. The fault can arise only if the form is
        // compared with "{} gems" under the plain key.
        fewLost[2] = { "global", "gems_few", "gemmes" };
        QTest::newRow("a category form checked against its base")
            << fewLost << "placeholders of global::gems_few";
    }
    void translationCheckFindsWhatAFileLacksOrAdds()
    {
        using Rows = QList<std::tuple<QString, QString, QString>>;
        // The alias is needed because QFETCH is a macro: the commas in the full tuple type would
        // be read as separate macro arguments.
        QFETCH(Rows, rows);
        QFETCH(QString, fault);
        // English has "gems_one" but no "gems_few", which makes "gems" a counting text and lets
        // the translation add its own categories.
        const QByteArray english
            = exportOf({ { "global", "gems", "{} gems" }, { "global", "gems_one", "{} gem" },
                { "page", "hello", "Hello {name}" }, { "page", "ok", "OK" } });
        // "xx" is just the name put in front of the faults; it takes no part in the comparison.
        const QStringList faults = translationFaults(english, exportOf(rows), QStringLiteral("xx"));
        // The empty case needs a branch of its own, since contains() is true for an empty text and
        // would let any fault pass.
        if (fault.isEmpty()) {
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        } else {
            // Exactly one fault: a change that also set off a second report would show that the
            // checks overlap. It also makes first() below valid and independent of the order of
            // the hash.
            QCOMPARE(faults.size(), 1);
            // A part of the message is enough, as the full one starts with the file's name and for
            // placeholders ends with the translated text.
            QVERIFY2(faults.first().contains(fault), qPrintable(faults.first()));
        }
    }

    void everyShippedLanguageHasEveryEnglishKeyWithItsPlaceholders()
    {
        const QByteArray english = LocalisationPayload::bundledEnglishPayload();
        // The languages come from the payload code and not from a list in the test, so an export
        // added to the program is checked without a change here.
        for (const LangEnum language : LocalisationPayload::bundledLanguages()) {
            // English is the reference, and comparing it with itself would find no difference in
            // keys or placeholders.
            if (language == LangEnum::EN)
                continue;
            const QStringList faults
                = translationFaults(english, LocalisationPayload::bundledPayload(language), code(language));
            // All faults of one language are shown together, one to a line. The test stops there,
            // so the faults of a later language appear only after this one has been put right.
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        }
    }

    void manifestAnnouncesEveryShippedExport()
    {
        const QJsonObject locales = QJsonDocument::fromJson(LocalisationPayload::bundledManifest())
                                        .object()
                                        .value(QStringLiteral("locales"))
                                        .toObject();
        const QList<LangEnum> shipped = LocalisationPayload::bundledLanguages();
        // A language the manifest names without a file beside it would announce nothing.
        QCOMPARE(locales.size(), shipped.size());
        // The equal number checked above and the entry looked up here for each shipped language
        // work together: the first catches an entry without a file, the second a file without an
        // entry.
        for (const LangEnum language : shipped) {
            // A language without an entry gives an empty object, so the failure shows as an empty
            // hash against the digest.
            const QJsonObject entry = locales.value(code(language)).toObject();
            const QByteArray digest = QCryptographicHash::hash(
                LocalisationPayload::bundledPayload(language), QCryptographicHash::Sha256)
                                          .toHex();
            QCOMPARE(entry.value(QStringLiteral("hash")).toString(), QString::fromLatin1(digest));
            // The address is built from the language code: a language with the code "uk" must be
            // announced at "distribution/localisations/uk.json". Moving the files or renaming one
            // means changing the manifest and this text together.
            QCOMPARE(entry.value(QStringLiteral("url")).toString(),
                QStringLiteral("distribution/localisations/") + code(language) + QStringLiteral(".json"));
        }
    }

    void everyLabelAndTitleHasAnEnglishText()
    {
        const std::optional<LocalisationTable> table
            = LocalisationPayload::parse(LocalisationPayload::bundledEnglishPayload(), LangEnum::EN);
        // Has to come before the table is used: reading an empty std::optional through * is
        // undefined.
        QVERIFY(table.has_value());
        // Starts from empty tables, so a text left in the selected language cannot hide one that
        // English lacks. It must stand before the English table is put in, or its own empty tables
        // would take the place of that one.
        ScopedLocalisations tables;
        LanguageState::replaceDefaultLocalisations(*table);
        // The texts are read in this line, after the English table has been put in place. Built
        // any earlier, the list would hold joined keys throughout.
        const QList<std::pair<QString, QString>> texts = everyLabel() + everyTitle();
        for (const auto& [member, text] : texts) {
            // "::" is the mark of the joined key that a lookup gives when it finds no text, as in
            // "global::ok". An English text that really contained "::" would be refused as well.
            QVERIFY2(
                !text.contains(QStringLiteral("::")), qPrintable(member + QStringLiteral(" shows ") + text));
            // A "{}" still in the text means that a counting text is shown by a plain label that
            // puts no number in, so the reader would see the braces.
            QVERIFY2(
                !text.contains(QStringLiteral("{}")), qPrintable(member + QStringLiteral(" shows ") + text));
        }
    }
};

// No window system is needed here either, as the tests work on bundled data and texts alone.
QTEST_GUILESS_MAIN(TestLocalisationExport)
#include "test_localisation_export.moc"
