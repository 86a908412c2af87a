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
#include <QtTest>

#include <utility>

using namespace zentavo;
using zentavo::testing::ScopedLocalisations;

namespace {

// Every label member with the texts of the shipped English export loaded.
QList<std::pair<QString, QString>> everyLabel()
{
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
    for (UnlockedGoalStatus value : enumValues<UnlockedGoalStatus>()) {
        titles.append({ textForm(value), title(value) });
        titles.append({ textForm(value) + QStringLiteral(" parent"), parentTitle(value) });
    }
    for (const QString& day : AppConstants::DAYS_FULL_MODES())
        titles.append({ QStringLiteral("day"), day });
    return titles;
}

} // namespace

class TestLocalisationExport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shippedPayloadIsWellFormedWithoutRepeatedKeys()
    {
        const QByteArray payload = LocalisationPayload::bundledEnglishPayload();
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(payload, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QSet<QString> joinedKeys;
        const QJsonArray items = document.object().value(QStringLiteral("items")).toArray();
        QVERIFY(!items.isEmpty());
        for (const QJsonValue& row : items) {
            const QJsonArray cells = row.toArray();
            QCOMPARE(cells.size(), 3);
            for (const QJsonValue& cell : cells)
                QVERIFY2(cell.isString(), qPrintable(QJsonDocument(cells).toJson(QJsonDocument::Compact)));
            QVERIFY2(!cells.at(2).toString().trimmed().isEmpty(), qPrintable(cells.at(1).toString()));
            const QString joined = cells.at(0).toString() + QStringLiteral("::") + cells.at(1).toString();
            QVERIFY2(!joinedKeys.contains(joined), qPrintable(QStringLiteral("repeated key ") + joined));
            joinedKeys.insert(joined);
        }
        const std::optional<LocalisationTable> table = LocalisationPayload::parse(payload, LangEnum::EN);
        QVERIFY(table.has_value());
        QCOMPARE(table->size(), joinedKeys.size());
    }

    void manifestAnnouncesTheShippedPayload()
    {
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
        QCOMPARE(english.value(QStringLiteral("hash")).toString(), QString::fromLatin1(digest));
        QVERIFY(english.value(QStringLiteral("url")).isString());
    }

    void everyLabelAndTitleHasAnEnglishText()
    {
        const std::optional<LocalisationTable> table
            = LocalisationPayload::parse(LocalisationPayload::bundledEnglishPayload(), LangEnum::EN);
        QVERIFY(table.has_value());
        ScopedLocalisations tables;
        LanguageState::replaceDefaultLocalisations(*table);
        const QList<std::pair<QString, QString>> texts = everyLabel() + everyTitle();
        for (const auto& [member, text] : texts) {
            QVERIFY2(
                !text.contains(QStringLiteral("::")), qPrintable(member + QStringLiteral(" shows ") + text));
            QVERIFY2(
                !text.contains(QStringLiteral("{}")), qPrintable(member + QStringLiteral(" shows ") + text));
        }
    }
};

QTEST_GUILESS_MAIN(TestLocalisationExport)
#include "test_localisation_export.moc"
