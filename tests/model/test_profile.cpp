#include "model/profile.h"
#include "model/web_block_category.h"
#include "model/web_rules.h"
#include "support/foundation/scoped_localisations.h"
#include "support/model/captured_log.h"

#include <QTest>
#include <QTimeZone>

using namespace zentavo;

namespace {
DocumentMap minimalMode()
{
    Profile::Fields fields;
    fields.name = QStringLiteral("School");
    DocumentMap map = Profile(QStringLiteral("m1"), fields).forRequest();
    for (const char* optional : { "allowConcurrency", "multiplier", "illegalMultiplier",
             "webBlockedCategories", "webManageMode", "icon", "bgColor", "blocked" })
        map.remove(QString::fromLatin1(optional));
    return map;
}

DocumentMap with(DocumentMap map, const QString& key, DocumentValue value)
{
    map.insert(key, std::move(value));
    return map;
}

DocumentMap without(DocumentMap map, const QString& key)
{
    map.remove(key);
    return map;
}

Profile modeWithSlots(QList<TimeSlot> slotList)
{
    Profile::Fields fields;
    fields.timeSlots = std::move(slotList);
    return Profile(QStringLiteral("m"), fields);
}

TimeSlot slot(const QString& start, const QString& end, QStringList days = { "mon" })
{
    return TimeSlot(std::move(days), end, QString(), start);
}

// 2024-03-04 is a Monday.
QDateTime monday(int h, int m, int s)
{
    return QDateTime(QDate(2024, 3, 4), QTime(h, m, s), QTimeZone::utc());
}
} // namespace

class TestProfile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readerDefaultsAndFailures_data()
    {
        QTest::addColumn<DocumentMap>("document");
        QTest::addColumn<bool>("placeholder");
        QTest::addColumn<double>("multiplier");
        QTest::addColumn<double>("illegalMultiplier");
        QTest::addColumn<QString>("webManageMode");

        const DocumentMap base = minimalMode();
        QTest::newRow("absent keys take defaults") << base << false << 1.0 << 0.0 << "RESTRICT_SOME_WEBSITES";
        QTest::newRow("unknown web mode")
            << with(base, "webManageMode", "SOMETIMES") << false << 1.0 << 0.0 << "RESTRICT_SOME_WEBSITES";
        QTest::newRow("known web mode") << with(base, "webManageMode", "ALLOW_SOME_WEBSITES") << false << 1.0
                                        << 0.0 << "ALLOW_SOME_WEBSITES";
        QTest::newRow("multiplier as text")
            << with(base, "multiplier", "1.5") << false << 1.5 << 0.0 << "RESTRICT_SOME_WEBSITES";
        QTest::newRow("non-numeric multiplier")
            << with(base, "multiplier", "lots") << false << 1.0 << 0.0 << "RESTRICT_SOME_WEBSITES";
        QTest::newRow("illegal multiplier as text")
            << with(base, "illegalMultiplier", "2") << false << 1.0 << 2.0 << "RESTRICT_SOME_WEBSITES";
        QTest::newRow("non-numeric illegal multiplier")
            << with(base, "illegalMultiplier", "lots") << true << 1.0 << 0.0 << "RESTRICT_SOME_WEBSITES";
        QTest::newRow("no time slots")
            << without(base, "timeSlots") << true << 1.0 << 0.0 << "RESTRICT_SOME_WEBSITES";
        QTest::newRow("no linked children")
            << without(base, "linkedSmartIds") << true << 1.0 << 0.0 << "RESTRICT_SOME_WEBSITES";
        QTest::newRow("icon as real")
            << with(base, "icon", 57590.0) << true << 1.0 << 0.0 << "RESTRICT_SOME_WEBSITES";
        QTest::newRow("slot time malformed") << with(base, "timeSlots",
            DocumentList { DocumentMap { { "days", DocumentList { "mon" } }, { "endTime", "25:00:00" },
                { "name", "" }, { "startTime", "08:00:00" } } })
                                             << true << 1.0 << 0.0 << "RESTRICT_SOME_WEBSITES";
    }

    void readerDefaultsAndFailures()
    {
        QFETCH(DocumentMap, document);
        QFETCH(bool, placeholder);
        QFETCH(double, multiplier);
        QFETCH(double, illegalMultiplier);
        QFETCH(QString, webManageMode);
        const testing::CapturedLog log;
        const Profile mode = Profile::fromDocumentSnapshot(QStringLiteral("m1"), document);
        QCOMPARE(log.count("placeholder"), placeholder ? 1 : 0);
        QCOMPARE(mode.id(), QString("m1"));
        QCOMPARE(mode.isPlaceholder(), placeholder);
        if (placeholder) {
            // An unreadable mode allows nothing.
            QVERIFY(mode.name().startsWith("Error: "));
            QVERIFY(mode.blocked());
            QCOMPARE(mode.timeSlots().first().name(), QString("default"));
            QVERIFY(mode.linkedSmartIds().isEmpty());
            return;
        }
        QVERIFY(mode.fields().allowConcurrency);
        QVERIFY(!mode.blocked());
        QCOMPARE(mode.multiplier(), multiplier);
        QCOMPARE(mode.fields().illegalMultiplier, illegalMultiplier);
        QCOMPARE(mode.fields().webBlockedCategories, QStringList { "adult" });
        QCOMPARE(valueName(mode.fields().webManageMode), webManageMode);
        QCOMPARE(mode.fields().icon, MaterialIcon::cardGiftcardOutlined);
    }

    void writesAndReadsBack()
    {
        Profile::Fields fields;
        fields.name = QStringLiteral("Homework");
        fields.linkedSmartIds = { "avat_a1" };
        fields.simpleAllowApps = true;
        const Profile mode(QStringLiteral("m1"), fields);
        const DocumentMap map = mode.forRequest();
        QCOMPARE(map.size(), 22);
        QVERIFY(!map.contains("id"));
        QCOMPARE(Profile::fromDocumentSnapshot("m1", map), mode);
        QCOMPARE(mode.toJson().find("id")->toText(), QString("m1"));
        QCOMPARE(mode.appsManageMode(), AppsManageMode::ALLOW_SOME_APPS);
    }

    void equalityIgnoresIdButStreamsDoNot()
    {
        const Profile a(QStringLiteral("m1"), {});
        const Profile b = a.copyWith({ .id = QStringLiteral("m2") });
        QCOMPARE(a, b);
        QVERIFY(!streamEquals(a, b));
        QVERIFY(streamEquals(a, a.copyWith({})));
    }

    void copyTrimsAndDropsTheBuiltInName()
    {
        const testing::ScopedLocalisations texts({ { "modes", "school", "School" } });
        const Profile mode(QStringLiteral("m"), Profile::Fields { .localizedName = "modes::school" });
        const Profile same = mode.copyWith({ .name = QStringLiteral("  School ") });
        QCOMPARE(same.name(), QString());
        QCOMPARE(same.displayName(), QString("School"));
        QVERIFY(!same.isNameOverridden());
        const Profile own = mode.copyWith({ .name = QStringLiteral(" Study ") });
        QCOMPARE(own.name(), QString("Study"));
        QVERIFY(own.isNameOverridden());
    }

    void slotLookups_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        QTest::newRow("before the first") << monday(7, 59, 59) << QString() << "08:00:00";
        QTest::newRow("start of the first") << monday(8, 0, 0) << "08:00:00"
                                            << "14:00:00";
        QTest::newRow("end of the first") << monday(12, 0, 0) << QString() << "14:00:00";
        QTest::newRow("end of the last") << monday(16, 0, 0) << QString() << QString();
    }

    void slotLookups()
    {
        QFETCH(QDateTime, time);
        QFETCH(QString, current);
        QFETCH(QString, next);
        const Profile mode = modeWithSlots({ slot("14:00:00", "16:00:00"), slot("08:00:00", "12:00:00") });
        const auto found = mode.getCurrentTimeSlot(time);
        QCOMPARE(found ? found->startTime() : QString(), current);
        const auto coming = mode.getNextTimeSlot(time);
        QCOMPARE(coming ? coming->startTime() : QString(), next);
    }

    void slotToMidnight()
    {
        const Profile mode = modeWithSlots({ slot("22:00:00", "00:00:00") });
        const auto found = mode.getCurrentTimeSlot(monday(23, 59, 59));
        QVERIFY(found);
        QCOMPARE(found->remainTimeTillEndInSeconds(86399), qint64(1));
        QVERIFY(slot("08:00:00", "12:00:00").isOverlap(slot("12:00:00", "14:00:00")));
        QVERIFY(!slot("08:00:00", "12:00:00").isOverlap(slot("12:00:00", "14:00:00", { "tue" })));
    }

    void nextDayWithSlots()
    {
        const Profile mode = modeWithSlots({ slot("10:00:00", "11:00:00"), slot("09:00:00", "10:00:00") });
        const QDateTime friday(QDate(2024, 3, 8), QTime(15, 0), QTimeZone::utc());
        const auto next = mode.nextAnyDayTimeSlot(friday);
        QVERIFY(next);
        QCOMPARE(next->first, QDateTime(QDate(2024, 3, 11), QTime(0, 0), QTimeZone::utc()));
        QCOMPARE(next->second.startTime(), QString("09:00:00"));
        QVERIFY(!modeWithSlots({}).nextAnyDayTimeSlot(friday));
    }

    void nextDayAcrossDaylightSavingChange()
    {
        // Summer time ends in Berlin on Sunday 27 October 2024: that day has 25 hours.
        const QTimeZone berlin("Europe/Berlin");
        QVERIFY(berlin.isValid());
        const Profile mode = modeWithSlots({ slot("09:00:00", "10:00:00") });
        const auto next = mode.nextAnyDayTimeSlot(QDateTime(QDate(2024, 10, 25), QTime(15, 0), berlin));
        QVERIFY(next);
        QCOMPARE(next->first.date(), QDate(2024, 10, 28));
        QCOMPARE(next->first.time(), QTime(0, 0));
    }

    void avatarRegistration_data()
    {
        QTest::addColumn<QStringList>("linked");
        QTest::addColumn<bool>("withAccount");
        QTest::addColumn<bool>("registered");
        QTest::newRow("family link with account") << QStringList { "acc_X" } << true << true;
        QTest::newRow("family link without account") << QStringList { "acc_X" } << false << false;
        QTest::newRow("family link and another child") << QStringList { "acc_X", "avat_B" } << true << false;
        QTest::newRow("direct link") << QStringList { "acc_X", "avat_A" } << false << true;
    }

    void avatarRegistration()
    {
        QFETCH(QStringList, linked);
        QFETCH(bool, withAccount);
        QFETCH(bool, registered);
        const Profile mode(QStringLiteral("m"), Profile::Fields { .linkedSmartIds = linked });
        QCOMPARE(mode.isAvatarRegistered(
                     QStringLiteral("A"), withAccount ? std::optional(QStringLiteral("X")) : std::nullopt),
            registered);
    }

    void webRulesArguments()
    {
        WebRules::Fields fields { .manageMode = WebManageMode::ALLOW_SOME_WEBSITES,
            .allowedDomains = { "a.org" } };
        const DocumentMap plain = WebRules(fields).toChannelArgs();
        QCOMPARE(plain.keys(),
            QStringList({ "manageMode", "blockedDomains", "allowedDomains", "blockedCategories",
                "allowedCategories" }));
        QCOMPARE(plain.find("manageMode")->toText(), QString("ALLOW_SOME_WEBSITES"));
        WebRules::Fields session = fields;
        session.accountId = "a";
        session.userId = "u";
        session.avatarId = "c";
        session.deviceId = "d";
        session.modeId = "m";
        session.sessionId = "s1";
        QCOMPARE(WebRules(session).toChannelArgs().size(), 11);
        WebRules::Fields other = session;
        other.sessionId = "s2";
        QVERIFY(!(WebRules(session) == WebRules(other)));
    }

    void manifestRows_data()
    {
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<QList<WebBlockCategory>>("categories");
        QTest::newRow("one good entry among broken ones")
            << QByteArray(
                   R"({"categories": [{"id": "adult", "version": 3, "ruleCount": 120}, {"version": 1}, 5]})")
            << QList<WebBlockCategory> { WebBlockCategory("adult", 3, 120) };
        QTest::newRow("categories not a list")
            << QByteArray(R"({"categories": {}})") << QList<WebBlockCategory> {};
        QTest::newRow("top-level list") << QByteArray(R"([{"id": "adult"}])") << QList<WebBlockCategory> {};
        QTest::newRow("not JSON") << QByteArray("{categories") << QList<WebBlockCategory> {};
        QTest::newRow("count as text or real")
            << QByteArray(R"({"categories": [{"id": "a", "version": 1, "ruleCount": "7"},
                                             {"id": "b", "version": 2, "ruleCount": 3.0}]})")
            << QList<WebBlockCategory> { WebBlockCategory("a", 1, 0), WebBlockCategory("b", 2, 0) };
    }

    void manifestRows()
    {
        QFETCH(QByteArray, manifest);
        QFETCH(QList<WebBlockCategory>, categories);
        QCOMPARE(WebBlockCategory::parseWebBlockManifest(manifest), categories);
    }
};

QTEST_GUILESS_MAIN(TestProfile)
#include "test_profile.moc"
