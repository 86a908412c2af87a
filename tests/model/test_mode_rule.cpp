#include "model/app_category.h"
#include "model/material_icon.h"
#include "model/mode_rule.h"
#include "model/profile.h"
#include "support/foundation/scoped_localisations.h"
#include "support/model/captured_log.h"

#include <QTest>
#include <QTimeZone>

using namespace zentavo;

namespace {
DocumentMap ruleDocument(DocumentMap extra = {})
{
    DocumentMap map { { "name", "Evening" }, { "modes", DocumentList { "m1" } },
        { "avatars", DocumentList { "ALL" } }, { "devices", DocumentList { "ALL" } } };
    for (const auto& [key, value] : extra)
        map.insert(key, value);
    return map;
}

Timestamp midnightOf5MarchAt(int offsetHours)
{
    return Timestamp::fromDateTime(
        QDateTime(QDate(2024, 3, 5), QTime(0, 0), QTimeZone(offsetHours * 3600)));
}
} // namespace

class TestModeRule : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readerDefaults_data()
    {
        QTest::addColumn<DocumentMap>("extra");
        QTest::addColumn<QString>("type");
        QTest::addColumn<qint64>("priority");
        QTest::addColumn<qint64>("userBaseTime");
        QTest::newRow("nothing given") << DocumentMap {} << "ALLOWED" << qint64(0) << qint64(0);
        QTest::newRow("restricted in lower case")
            << DocumentMap { { "ruleType", "restricted" } } << "RESTRICTED" << qint64(1) << qint64(0);
        QTest::newRow("unknown type")
            << DocumentMap { { "ruleType", "MAYBE" } } << "ALLOWED" << qint64(0) << qint64(0);
        QTest::newRow("stored priority") << DocumentMap { { "ruleType", "RESTRICTED" }, { "priority", 5 } }
                                         << "RESTRICTED" << qint64(5) << qint64(0);
        QTest::newRow("base time as text")
            << DocumentMap { { "userBaseTime", "3600" } } << "ALLOWED" << qint64(0) << qint64(3600);
        QTest::newRow("base time not a number")
            << DocumentMap { { "userBaseTime", "an hour" } } << "ALLOWED" << qint64(0) << qint64(0);
    }

    void readerDefaults()
    {
        QFETCH(DocumentMap, extra);
        QFETCH(QString, type);
        QFETCH(qint64, priority);
        QFETCH(qint64, userBaseTime);
        const auto rule = ModeRule::fromDocumentSnapshot("r1", ruleDocument(extra));
        QVERIFY(rule);
        QCOMPARE(rule->id(), std::optional<QString>("r1"));
        QVERIFY(rule->enabled());
        QVERIFY(rule->allowConcurrency());
        QCOMPARE(valueName(rule->ruleType()), type);
        QCOMPARE(rule->priority(), priority);
        QCOMPARE(rule->userBaseTime(), userBaseTime);
        QCOMPARE(rule->multiplier(), 0.0);
    }

    void unreadableRulesAreLoggedAndDropped_data()
    {
        QTest::addColumn<DocumentMap>("document");
        DocumentMap noName = ruleDocument();
        noName.remove("name");
        QTest::newRow("no name") << noName;
        QTest::newRow("calendars not a list") << ruleDocument({ { "calendars", "weekly" } });
        QTest::newRow("exclusion without child")
            << ruleDocument({ { "excludeCalendars", DocumentList { DocumentMap {} } } });
    }

    void unreadableRulesAreLoggedAndDropped()
    {
        QFETCH(DocumentMap, document);
        const testing::CapturedLog log;
        QVERIFY(!ModeRule::fromDocumentSnapshot("r1", document));
        QCOMPARE(log.count("className: ModeRule"), 1);
    }

    void legacyExclusionDates_data()
    {
        QTest::addColumn<DocumentMap>("entry");
        QTest::addColumn<std::optional<QString>>("date");
        QTest::newRow("UTC+10") << DocumentMap { { "avatarId", "a1" }, { "date", midnightOf5MarchAt(10) } }
                                << std::optional<QString>("2024-03-05");
        QTest::newRow("UTC-5") << DocumentMap { { "avatarId", "a1" }, { "date", midnightOf5MarchAt(-5) } }
                               << std::optional<QString>("2024-03-05");
        QTest::newRow("date text wins") << DocumentMap { { "avatarId", "a1" },
            { "date", midnightOf5MarchAt(0) }, { "dateString", "2024-01-01" } }
                                        << std::optional<QString>("2024-01-01");
        QTest::newRow("no date") << DocumentMap { { "avatarId", "a1" } } << std::optional<QString>();
    }

    void legacyExclusionDates()
    {
        QFETCH(DocumentMap, entry);
        QFETCH(std::optional<QString>, date);
        const auto rule = ModeRule::fromDocumentSnapshot(
            "r1", ruleDocument({ { "excludeCalendars", DocumentList { entry } } }));
        QVERIFY(rule);
        QCOMPARE(rule->excludeCalendars(), QList<ModeRule::Exclusion> { ModeRule::Exclusion("a1", date) });
        const DocumentMap written = rule->forRequest().find("excludeCalendars")->toList().first().toMap();
        QCOMPARE(written.keys(), QStringList({ "avatarId", "dateString" }));
    }

    void copiesKeepEnabledPriorityAndExclusions()
    {
        ModeRule::Fields fields = ModeRule::restrictedInstance("r1").fields();
        fields.enabled = false;
        fields.priority = 7;
        fields.excludeCalendars = { ModeRule::Exclusion("a1", std::nullopt) };
        const ModeRule rule(fields);
        const ModeRule copy = rule.copyWith({ .name = QString("Other"), .ruleType = ModeRuleType::ALLOWED });
        QCOMPARE(copy.enabled(), false);
        QCOMPARE(copy.priority(), qint64(7));
        QCOMPARE(copy.excludeCalendars(), rule.excludeCalendars());
        QCOMPARE(copy.name(), QString("Other"));
    }

    void roundTripAndLists()
    {
        ModeRule::Fields fields = ModeRule::instance().fields();
        fields.id = "r9";
        fields.name = "Late \"Dishes\"";
        fields.modes = { "ALL" };
        fields.calendars = { Calendar::instanceDaily(Timestamp(1'700'000'000, 0)) };
        const ModeRule rule(fields);
        const DocumentMap map = rule.forRequest();
        QCOMPARE(map.size(), 17);
        QCOMPARE(ModeRule::fromDocumentSnapshot("r9", map), std::optional(rule));
        QVERIFY(rule.isConsequencesForActivity());
        QCOMPARE(rule.getConsequencesType(), ConsequencesType::BLOCK_ALL_MODES);
        QVERIFY(rule.getModes({ Profile("m1", {}) }).isEmpty());
        const ModeRule some = rule.copyWith({ .modes = QStringList { "m2", "m1" } });
        QCOMPARE(some.getModes({ Profile("m1", {}), Profile("m3", {}), Profile("m2", {}) }).size(), 2);
        QCOMPARE(some.getConsequencesType(), ConsequencesType::BLOCK_SOME_MODES);
    }

    void consequenceTitles()
    {
        const testing::ScopedLocalisations texts({ { "consequences_type", "no_rewards", "No rewards" } });
        QCOMPARE(title(ConsequencesType::NO_REWARDS), QString("No rewards"));
        QCOMPARE(titleKey(ConsequencesType::BLOCK_ALL_MODES).key(), QString("block_all_modes"));
    }

    void categoryIconsAndDefaults_data()
    {
        QTest::addColumn<DocumentMap>("document");
        QTest::addColumn<qint64>("icon");
        QTest::newRow("always allowed")
            << DocumentMap { { "defaultAppCategory", "ALWAYS_ALLOWED" } } << MaterialIcon::checkCircleOutline;
        QTest::newRow("parent's own") << DocumentMap {} << MaterialIcon::starOutline;
        QTest::newRow("stored icon") << DocumentMap { { "icon", 59000 } } << qint64(59000);
    }

    void categoryIconsAndDefaults()
    {
        QFETCH(DocumentMap, document);
        QFETCH(qint64, icon);
        const AppCategory category = AppCategory::fromDocumentSnapshot("c1", document);
        QCOMPARE(category.icon(), icon);
        QCOMPARE(category.name(), QString());
        QVERIFY(!category.isPrivate());
        QVERIFY(category.fields().windowsApps.isEmpty());
    }

    void categoryReaderFailsToTheCaller_data()
    {
        QTest::addColumn<DocumentMap>("document");
        QTest::newRow("null icon") << DocumentMap { { "icon", nullptr } };
        QTest::newRow("real icon") << DocumentMap { { "icon", 59000.0 } };
        QTest::newRow("name not text") << DocumentMap { { "name", 3 } };
        QTest::newRow("app entry not a map")
            << DocumentMap { { "windowsApps", DocumentList { "chrome.exe" } } };
    }

    void categoryReaderFailsToTheCaller()
    {
        QFETCH(DocumentMap, document);
        QVERIFY_THROWS_EXCEPTION(std::exception, AppCategory::fromDocumentSnapshot("c1", document));
    }

    void categoryNamesCountsAndEquality()
    {
        const testing::ScopedLocalisations texts({ { "categories", "games", "Games" } });
        AppCategory::Fields fields;
        fields.localizedName = "categories::games";
        fields.iosApps = { AppIdentifier("ZtWebDomain__a.org", {}, {}),
            AppIdentifier("ZtCategory__x", {}, {}), AppIdentifier("com.app", {}, {}) };
        const AppCategory category("c1", fields);
        QCOMPARE(category.displayName(), QString("Games"));
        QCOMPARE(category.copyWith({ .name = QString(" Games ") }).name(), QString());
        QCOMPARE(category.copyWith({ .name = QString(" Fun ") }).displayName(), QString("Fun"));
        QCOMPARE(category.iOSWebDomainsCount(), 1);
        QCOMPARE(category.iOSAppCategoriesCount(), 1);
        QCOMPARE(category.iOSAppsCount(), 1);
        AppCategory::Fields privateFields = fields;
        privateFields.isPrivate = true;
        const AppCategory mine("c1", privateFields);
        QCOMPARE(mine, category);
        QVERIFY(!streamEquals(mine, category));
        QCOMPARE(AppCategory::fromDocumentSnapshot("c1", category.forRequest()), category);
    }
};

QTEST_GUILESS_MAIN(TestModeRule)
#include "test_mode_rule.moc"
