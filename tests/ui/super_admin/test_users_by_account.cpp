/*
 * Checks what UsersByAccount says of account "a1" in the year 2026: how many people belong to it,
 * their addresses and their ages. The data rows describe people as plain Person values, and userOf
 * turns them into User objects numbered by their place in the row. The single test body builds
 * UsersByAccount from that list and compares three results, so a row has to state its expected
 * count, addresses and ages together.
 */
#include "ui/super_admin/users_by_account.h"

#include <QTest>

using namespace zentavo;

namespace {

struct Person {
    QString name;
    std::optional<QString> email;
    QStringList accounts;
    // A year rather than an age, as a number or a text: 2016 shows as 10 in 2026. The null default
    // leaves the user without metadata.
    DocumentValue age = DocumentValue();
};

User userOf(const Person& person, int at)
{
    DocumentMap accounts;
    for (const QString& account : person.accounts)
        accounts.insert(account, DocumentValue(account));
    return User(QStringLiteral("u%1").arg(at),
        User::Fields { .accountsMap = accounts,
            .email = person.email,
            .metadata = person.age.isNull()
                ? std::nullopt
                : std::optional(DocumentMap { { QStringLiteral("age"), person.age } }),
            .name = person.name,
            .notificationsToReceive = NotificationSettings::getDefaultSettings(
                UserType::ACCOUNT_MANAGER, NotificationSettingsType::RECEIVE),
            .notificationsToGenerate = NotificationSettings::getDefaultSettings(
                UserType::ACCOUNT_MANAGER, NotificationSettingsType::GENERATE) });
}

} // namespace

// Lets a list of people travel through a QVariant, which is how addColumn and QFETCH carry a
// value.
Q_DECLARE_METATYPE(QList<Person>)

class TestUsersByAccount : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The texts of account "a1" in the year 2026.
    void theTextsOfAFamily_data()
    {
        QTest::addColumn<QList<Person>>("people");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("emails");
        QTest::addColumn<QString>("kidAges");
        // An account with nobody in it gives a dash for both texts.
        QTest::newRow("no people") << QList<Person> {} << 0 << "—"
                                   << "—";
        QTest::newRow("one address") << QList<Person> { { "Ann", "ann@example.com", { "a1" } } } << 1
                                     << "ann@example.com"
                                     << "—";
        // Bo and Cy have no usable address but still count, so four people give two lines. Di's
        // blanks are kept in the text.
        QTest::newRow("addresses in the people's order, blanks left out")
            << QList<Person> { { "Ann", "ann@example.com", { "a1" } }, { "Bo", " \t", { "a1" } },
                   { "Cy", std::nullopt, { "a1" } }, { "Di", " di@example.com ", { "a1" } },
                   { "Ed", "ed@example.com", { "a2" } } }
            << 4 << "ann@example.com\n di@example.com "
            << "—";
        // People without addresses give an empty text, not the dash of an empty account.
        QTest::newRow("only blank addresses")
            << QList<Person> { { "Bo", "", { "a1" } }, { "Cy", "  ", { "a1" } } } << 2 << ""
            << "—";
        QTest::newRow("a person in two families")
            << QList<Person> { { "Ann", "ann@example.com", { "a2", "a1" }, DocumentValue(2016) },
                   { "Bo", "bo@example.com", { "a1" } } }
            << 2 << "ann@example.com\nbo@example.com"
            << "Ann: 10";
        // 2026 - 2016 = 10, and the text "2019" gives 7. "soon" is taken as year 0 and gives 2026,
        // an empty name leaves just the colon, and Zed without a year gets no line.
        QTest::newRow("ages in the people's order")
            << QList<Person> { { "Mia", std::nullopt, { "a1" }, DocumentValue(2016) },
                   { "Leo", std::nullopt, { "a1" }, DocumentValue("2019") },
                   { "Oli", std::nullopt, { "a1" }, DocumentValue("soon") },
                   { "", std::nullopt, { "a1" }, DocumentValue(2026.0) }, { "Zed", std::nullopt, { "a1" } } }
            << 5 << ""
            << "Mia: 10\nLeo: 7\nOli: 2026\n: 0";
        QTest::newRow("people without a family")
            << QList<Person> { { "Ann", "ann@example.com", {}, DocumentValue(2016) } } << 0 << "—"
            << "—";
    }

    void theTextsOfAFamily()
    {
        QFETCH(QList<Person>, people);
        QList<User> users;
        for (int i = 0; i < people.size(); ++i)
            users.append(userOf(people.at(i), i));
        const UsersByAccount byAccount(users, 2026);
        QTEST(byAccount.countOf(QStringLiteral("a1")), "count");
        QTEST(byAccount.emailsText(QStringLiteral("a1")), "emails");
        QTEST(byAccount.kidAgesText(QStringLiteral("a1")), "kidAges");
    }
};

QTEST_GUILESS_MAIN(TestUsersByAccount)
#include "test_users_by_account.moc"
