/*
 * Pins the texts tied to the shared enumerations: the stored forms that parsers accept, the names
 * and positions of values, and the titles shown to users. Parser rows go through parse(), which
 * picks a parser by a short key and turns its answer into text, so that one table serves parsers
 * of different result types. Title tests install localisation tables for the length of a test,
 * often empty ones, because a missing entry then shows which table and key were asked for. A
 * renamed or moved value can therefore fail here even though the code still builds.
 */
#include "foundation/action_type.h"
#include "foundation/activity_status_enum.h"
#include "foundation/ga_events.h"
#include "foundation/network_status_enum.h"
#include "foundation/permission_enum.h"
#include "foundation/platform_enum.h"
#include "foundation/recurrence_type.h"
#include "foundation/transaction_action.h"
#include "foundation/unlocked_goal_status.h"
#include "foundation/user_type.h"
#include "support/foundation/scoped_localisations.h"

#include <QtTest>

using namespace zentavo;
using zentavo::testing::ScopedLocalisations;

namespace {

// Each parser's answer as the value's text form, "none" when it gives nothing.
template <class E> QString shown(const std::optional<E>& value)
{
    // textForm gives the type and the value, as in "UserType.CHILD", so an answer from the wrong
    // enumeration can't pass for the right one.
    return value ? textForm(*value) : QStringLiteral("none");
}

QString parse(const QString& parser, const QString& text)
{
    // Keys are matched exactly and belong to this test alone. A new parser needs a branch here
    // before rows can name it.
    if (parser == QLatin1String("activity"))
        return shown(ActivityStatusParser::toActivityStatusEnum(text));
    if (parser == QLatin1String("goal"))
        return shown(UnlockedGoalStatusParser::toUnlockedGoalStatus(text));
    if (parser == QLatin1String("user"))
        return shown(UserTypeParser::toUserTypeEnum(text));
    if (parser == QLatin1String("transaction"))
        return shown(TransactionActionParser::toTransactionActionEnum(text));
    if (parser == QLatin1String("action"))
        return shown(ActionTypeParser::toActionTypeEnum(text));
    if (parser == QLatin1String("recurrence"))
        return shown(RecurrenceTypeParser::toRecurrenceTypeEnum(text));
    // Differs from "none" on purpose of the table: a mistyped key in a row that expects "none"
    // fails instead of passing unnoticed.
    return QStringLiteral("unknown parser");
}

} // namespace

class TestSharedEnumerations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parsersMatchTheirStoredForms_data()
    {
        QTest::addColumn<QString>("parser");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString approval = QStringLiteral("ActivityStatusEnum.approval_required");
        QTest::newRow("display text in capitals") << "activity"
                                                  << "APPROVAL REQUIRED" << approval;
        // Together with the row above this shows that case is ignored for activity statuses.
        QTest::newRow("display text in small letters") << "activity"
                                                       << "approval required" << approval;
        // The underscore matters: the display text has a space, and the two are not treated as
        // equal.
        QTest::newRow("value name is not a display text") << "activity"
                                                          << "approval_required"
                                                          << "none";
        QTest::newRow("two-word status") << "activity"
                                         << "in progress"
                                         << "ActivityStatusEnum.in_progress";
        QTest::newRow("goal name exact") << "goal"
                                         << "waiting_approval"
                                         << "UnlockedGoalStatus.waiting_approval";
        // Goal statuses are matched by value name with case respected, unlike the activity
        // statuses, so one capital W is enough to be refused.
        QTest::newRow("goal name with capital") << "goal"
                                                << "Waiting_approval"
                                                << "none";
        // Roles are matched by value name too, but here case is ignored.
        QTest::newRow("role in small letters") << "user"
                                               << "trusted_child"
                                               << "UserType.TRUSTED_CHILD";
        QTest::newRow("unknown role") << "user"
                                      << "parent"
                                      << "none";
        QTest::newRow("ledger wire text in capitals") << "transaction"
                                                      << "TOKENS-TO-GEMS"
                                                      << "TransactionAction.TOKENS_TO_GEMS";
        // The wire text has hyphens, so the value name with its underscores is refused even though
        // the capitals alone would be accepted.
        QTest::newRow("ledger value name is not wire text") << "transaction"
                                                            << "TOKENS_TO_GEMS"
                                                            << "none";
        QTest::newRow("command in small letters") << "action"
                                                  << "change mode request"
                                                  << "ActionType.changeModeRequest";
        QTest::newRow("command wire text") << "action"
                                           << "Mode Rule"
                                           << "ActionType.modeRule";
        // Ignoring case doesn't help here, since "modeRule" lacks the space of "Mode Rule".
        QTest::newRow("command value name") << "action"
                                            << "modeRule"
                                            << "none";
        QTest::newRow("recurrence") << "recurrence"
                                    << "one_off"
                                    << "RecurrenceType.ONE_OFF";
        // Empty text gives no value instead of falling back to a first or default one.
        QTest::newRow("empty text") << "recurrence"
                                    << ""
                                    << "none";
    }

    void parsersMatchTheirStoredForms()
    {
        QFETCH(QString, parser);
        QFETCH(QString, text);
        QTEST(parse(parser, text), "expected");
    }

    // Walks whole enumerations, so a new value is covered without a new row. It also keeps the
    // texts distinct: if two values shared one, the parser could return only one of them and the
    // other would fail.
    void everyWireValueParsesBack()
    {
        // The parser returns an optional, and an empty optional equals no plain value, so text
        // that isn't recognised fails the comparison.
        for (ActionType action : enumValues<ActionType>())
            QCOMPARE(ActionTypeParser::toActionTypeEnum(wireValue(action)), action);
        for (TransactionAction action : enumValues<TransactionAction>())
            QCOMPARE(TransactionActionParser::toTransactionActionEnum(wireValue(action)), action);
        // Activity statuses go out through name(), the display text, whereas goal statuses below
        // use valueName(), the identifier itself.
        for (ActivityStatusEnum status : enumValues<ActivityStatusEnum>())
            QCOMPARE(ActivityStatusParser::toActivityStatusEnum(name(status)), status);
        for (UnlockedGoalStatus status : enumValues<UnlockedGoalStatus>())
            QCOMPARE(UnlockedGoalStatusParser::toUnlockedGoalStatus(valueName(status)), status);
    }

    // The round trip above would still pass if a text and its parser changed together. These
    // literals catch that change, which would leave data stored earlier unreadable.
    void wireValuesAreSpelledAsStored()
    {
        QCOMPARE(wireValue(ActionType::emailSent), QStringLiteral("Email sent"));
        QCOMPARE(wireValue(ActionType::modeRule), QStringLiteral("Mode Rule"));
        QCOMPARE(wireValue(ActionType::recordDeleted), QStringLiteral("Record Deleted"));
        QCOMPARE(wireValue(TransactionAction::SESSION_FOR_TOKENS), QStringLiteral("session-for-tokens"));
        QCOMPARE(name(ActivityStatusEnum::nearly_done), QStringLiteral("Nearly Done"));
        // Compared letter for letter with the identifier, so a respelled value changes its text
        // and fails here.
        QCOMPARE(valueName(GaEvents::ONBORDING_LOGOUT), QStringLiteral("ONBORDING_LOGOUT"));
        // Adding or removing an event changes this count, which must then be updated along with
        // it.
        QCOMPARE(enumValues<GaEvents>().size(), 24);
        QCOMPARE(textForm(UserType::CHILD), QStringLiteral("UserType.CHILD"));
        QCOMPARE(textForm(NetworkStatusEnum::unknown), QStringLiteral("NetworkStatusEnum.unknown"));
        // The position is pinned, so a permission inserted before this one, or a reordering, fails
        // here. New values can go after it without moving it.
        QCOMPARE(enumIndex(PermissionEnum::ANDROID_NOTIFICATION), 10);
    }

    void getAllowedTypesListsEveryRoleOnce_data()
    {
        QTest::addColumn<UserType>("role");
        QTest::newRow("child") << UserType::CHILD;
        QTest::newRow("account manager") << UserType::ACCOUNT_MANAGER;
    }

    void getAllowedTypesListsEveryRoleOnce()
    {
        QFETCH(UserType, role);
        // The expected list is the same for both roles, in this order. The outer parentheses keep
        // the commas in the braces from being taken as separate macro arguments.
        QCOMPARE(UserTypeEnum::getAllowedTypes(role),
            (QList<UserType> { UserType::CHILD, UserType::TRUSTED_CHILD, UserType::ACCOUNT_MANAGER }));
    }

    void sharedPermissionTitles()
    {
        // Each entry is a table, a key and a text. The object has a name so that it lives until
        // the test ends; an unnamed one would be gone before the first title is asked for.
        ScopedLocalisations tables({ { "device", "permission_notifications", "Notifications" },
            { "device", "permission_location", "Location" } });
        QCOMPARE(title(PermissionEnum::IOS_NOTIFICATION), QStringLiteral("Notifications"));
        QCOMPARE(title(PermissionEnum::ANDROID_NOTIFICATION), QStringLiteral("Notifications"));
        // Both platforms must use one key. The two sides are compared with each other, so this
        // line alone would not notice if both missed the table.
        QCOMPARE(title(PermissionEnum::IOS_LOCATION), title(PermissionEnum::ANDROID_LOCATION));
    }

    void missingTitlesShowTheirJoinedKey()
    {
        // With no entries, a title comes back as the table name and the key joined by "::", which
        // reveals the lookup without any real wording.
        ScopedLocalisations tables;
        QCOMPARE(title(UserType::TRUSTED_CHILD), QStringLiteral("user_type::trusted_child"));
        // This key is "In progress", with a capital and a space, and not the value name
        // in_progress.
        QCOMPARE(title(ActivityStatusEnum::in_progress), QStringLiteral("activity_status::In progress"));
        QCOMPARE(title(RecurrenceType::ONE_OFF), QStringLiteral("data_time_extensions::one_off"));
        // The key can't be worked out from the value name, as SESSION_FOR_TOKENS becomes
        // action_session_tokens without the "for".
        QCOMPARE(title(TransactionAction::SESSION_FOR_TOKENS),
            QStringLiteral("transactions::action_session_tokens"));
        QCOMPARE(title(PermissionEnum::ANDROID_ACCESSIBILITY),
            QStringLiteral("device::permission_accessibility_access"));
        // The same status has another wording for the parent, "global::provided", which is checked
        // in the next test.
        QCOMPARE(title(UnlockedGoalStatus::received), QStringLiteral("unlocked_goal_status::received"));
    }

    // The parent's texts come from three different tables, so the expected column holds the full
    // joined key and not just its last part.
    void goalStatusesHaveParentWording_data()
    {
        QTest::addColumn<UnlockedGoalStatus>("status");
        QTest::addColumn<QString>("expected");
        QTest::newRow("waiting") << UnlockedGoalStatus::waiting_approval
                                 << "activity_mobile_widget::for_approval_button";
        // This key names what the parent has still to do, in place of the status name
        // approved_not_received.
        QTest::newRow("approved") << UnlockedGoalStatus::approved_not_received
                                  << "unlocked_goal_status::to_provide";
        QTest::newRow("rejected as the child's")
            << UnlockedGoalStatus::rejected << "unlocked_goal_status::rejected";
        QTest::newRow("received") << UnlockedGoalStatus::received << "global::provided";
    }

    void goalStatusesHaveParentWording()
    {
        QFETCH(UnlockedGoalStatus, status);
        ScopedLocalisations tables;
        QTEST(parentTitle(status), "expected");
    }

    void platformTitlesAreFixed()
    {
        // Japanese and empty tables are chosen so that a lookup would show: a localised title
        // would come back as a joined key and not as "Android".
        ScopedLocalisations tables({}, {}, LangEnum::JA);
        QStringList titles;
        for (PlatformEnum platform : enumValues<PlatformEnum>())
            titles << title(platform);
        // The list follows the order in which the values are declared, so it pins both that order
        // and the number of platforms.
        QCOMPARE(titles, (QStringList { "Android", "iOS", "macOS", "Windows", "Web", "Zentavo Box" }));
    }
};

QTEST_GUILESS_MAIN(TestSharedEnumerations)
#include "test_shared_enumerations.moc"
