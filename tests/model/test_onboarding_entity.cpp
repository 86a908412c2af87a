#include "foundation/json_codec.h"
#include "foundation/type_error.h"
#include "model/onboarding_entity.h"
#include "model/onboarding_step.h"
#include "support/foundation/fake_clock.h"

#include <QTest>
#include <QUuid>

using namespace zentavo;

namespace {
// 2023-11-14 in UTC.
constexpr qint64 kNow = 1'700'000'000'000;

DocumentMap childMap()
{
    return DocumentMap { { "name", "Mia" }, { "weekdayLimit", 5400 }, { "weekendLimit", 9000 },
        { "weekdayTokenLimit", 600 }, { "weekendTokenLimit", 1200 }, { "age", 2015 },
        { "activityTemplateIds", DocumentList { "t1", "t2" } } };
}

} // namespace

class TestOnboardingEntity : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newRecordHasOneDefaultChild()
    {
        FakeClock clock(kNow);
        const OnboardingEntity record(QStringLiteral("Ann"), std::nullopt, QStringLiteral("a@b.c"), false);
        QCOMPARE(record.children().size(), 1);
        const auto& child = record.children().first();
        QCOMPARE(child.name(), QString());
        QCOMPARE(child.weekdayLimit(), 3600);
        QCOMPARE(child.weekendLimit(), 7200);
        QCOMPARE(child.weekdayTokenLimit(), 1800);
        QCOMPARE(child.weekendTokenLimit(), 3600);
        QCOMPARE(child.age(), 2017);
        QVERIFY(child.activityTemplateIds().isEmpty());
        QVERIFY(!QUuid::fromString(child.id()).isNull());
        QVERIFY(OnboardingChildEntity().id() != child.id());
    }

    void documentFormRoundTripsExceptChildIds()
    {
        FakeClock clock(kNow);
        const OnboardingEntity record(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("a@b.c"),
            true, QList { OnboardingChildEntity::fromJson(childMap()), OnboardingChildEntity() });
        const DocumentMap json = record.toJson();
        QCOMPARE(
            json.keys(), (QStringList { "nickname", "familyName", "email", "detailsCompleted", "children" }));
        QVERIFY(!json.find("children")->toList().first().toMap().contains("id"));

        const OnboardingEntity back
            = OnboardingEntity::fromJson(JsonCodec::parse(JsonCodec::serialize(json)).toMap());
        QVERIFY(back.children().first().id() != record.children().first().id());
        QCOMPARE(back.toJson(), json);
        QCOMPARE(back.children().size(), 2);
        QCOMPARE(back.children().first().weekdayLimit(), 5400);
        QCOMPARE(back.children().first().activityTemplateIds(), (QStringList { "t1", "t2" }));
    }

    void absentValuesWriteNull()
    {
        const OnboardingEntity record(
            std::nullopt, std::nullopt, std::nullopt, std::nullopt, QList<OnboardingChildEntity> {});
        const DocumentMap json = record.toJson();
        for (const char* key : { "nickname", "familyName", "email", "detailsCompleted" })
            QVERIFY2(json.find(key) && json.find(key)->isNull(), key);
        QVERIFY(json.find("children")->toList().isEmpty());
        QVERIFY(OnboardingEntity::fromJson(json).children().isEmpty());
    }

    void childDefaultsWhenAbsentOrNull()
    {
        FakeClock clock(kNow);
        const auto child = OnboardingChildEntity::fromJson(
            DocumentMap { { "name", "Mia" }, { "age", nullptr }, { "weekdayLimit", nullptr },
                { "activityTemplateIds", DocumentList { "a", "b", "a", "c", "b" } } });
        QCOMPARE(child.age(), 2017);
        QCOMPARE(child.weekdayLimit(), 3600);
        QCOMPARE(child.weekendTokenLimit(), 3600);
        QCOMPARE(child.activityTemplateIds(), (QStringList { "a", "b", "c" }));
    }

    void unreadableForms_data()
    {
        QTest::addColumn<DocumentMap>("record");
        auto withChild = [](DocumentMap child) {
            return DocumentMap { { "nickname", "Ann" },
                { "children", DocumentList { DocumentValue(child) } } };
        };
        auto child = childMap();
        DocumentMap noName = child;
        noName.remove("name");
        DocumentMap fractionalLimit = child;
        fractionalLimit.insert("weekdayLimit", 3600.5);
        DocumentMap textLimit = child;
        textLimit.insert("weekendTokenLimit", "3600");
        QTest::newRow("no children") << DocumentMap { { "nickname", "Ann" } };
        QTest::newRow("child without name") << withChild(noName);
        QTest::newRow("fractional limit") << withChild(fractionalLimit);
        QTest::newRow("text limit") << withChild(textLimit);
        QTest::newRow("nickname not text")
            << DocumentMap { { "nickname", 3 }, { "children", DocumentList {} } };
        QTest::newRow("details not flag")
            << DocumentMap { { "detailsCompleted", "yes" }, { "children", DocumentList {} } };
    }
    void unreadableForms()
    {
        QFETCH(DocumentMap, record);
        QVERIFY_THROWS_EXCEPTION(TypeError, OnboardingEntity::fromJson(record));
    }

    void copiesKeepEmailAndChildId()
    {
        FakeClock clock(kNow);
        const OnboardingEntity record(
            QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("a@b.c"), false);
        const auto copy = record.copyWith({ .nickname = std::optional<QString>(), .detailsCompleted = true });
        QCOMPARE(copy.email(), std::optional<QString>("a@b.c"));
        QCOMPARE(copy.nickname(), std::nullopt);
        QCOMPARE(copy.familyName(), std::optional<QString>("Lee"));
        QCOMPARE(copy.children(), record.children());

        const auto child = record.children().first();
        const auto older = child.copyWith({ .age = std::optional<qint64>(2010) });
        QCOMPARE(older.id(), child.id());
        QCOMPARE(older.age(), 2010);
        QCOMPARE(
            older.copyWith({ .age = std::optional<std::optional<qint64>>(std::optional<qint64>()) }).age(),
            2017);
    }

    void allowanceErrorOnlyAboveOneDayOfWeekdayTime_data()
    {
        QTest::addColumn<qint64>("free");
        QTest::addColumn<qint64>("tokens");
        QTest::addColumn<bool>("error");
        QTest::newRow("defaults") << qint64(3600) << qint64(1800) << false;
        QTest::newRow("exactly one day") << qint64(43200) << qint64(43200) << false;
        QTest::newRow("one second more") << qint64(43200) << qint64(43201) << true;
        QTest::newRow("2 h and 23 h") << qint64(7200) << qint64(82800) << true;
    }
    void allowanceErrorOnlyAboveOneDayOfWeekdayTime()
    {
        QFETCH(qint64, free);
        QFETCH(qint64, tokens);
        QFETCH(bool, error);
        // The weekend values never count, however large.
        const OnboardingChildEntity child(OnboardingChildEntity::Fields { .name = "Mia",
            .weekdayLimit = free,
            .weekendLimit = 86400,
            .weekdayTokenLimit = tokens,
            .weekendTokenLimit = 86400 });
        QCOMPARE(child.errorMessage().has_value(), error);
    }

    void templateEditReplacesOnlyTheFirstId_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<std::optional<QString>>("chosen");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("two ids") << QStringList { "A", "B" } << std::optional<QString>("T")
                                 << QStringList { "T", "B" };
        QTest::newRow("no id") << QStringList {} << std::optional<QString>("T") << QStringList { "T" };
        QTest::newRow("no template") << QStringList { "A" } << std::optional<QString>() << QStringList { "" };
    }
    void templateEditReplacesOnlyTheFirstId()
    {
        QFETCH(QStringList, before);
        QFETCH(std::optional<QString>, chosen);
        QFETCH(QStringList, after);
        const OnboardingEntity record("Ann", "Lee", "a@b.c", true,
            QList { OnboardingChildEntity(
                OnboardingChildEntity::Fields { .name = "Mia", .activityTemplateIds = before }) });
        const OnboardingEntity edited = record.onChangeActivityTemplate(chosen, 0);
        QCOMPARE(edited.children().first().activityTemplateIds(), after);
        QCOMPARE(record.children().first().activityTemplateIds(), before);
    }

    void addChildCopiesTheFirstChildsLimits()
    {
        FakeClock clock(kNow);
        const OnboardingEntity empty("Ann", "Lee", "a@b.c", true, QList<OnboardingChildEntity> {});
        const OnboardingEntity one = empty.addChild();
        QCOMPARE(one.children().size(), 1);
        QCOMPARE(one.children().first().weekdayLimit(), 3600);
        QCOMPARE(one.children().first().age(), 2017);

        const OnboardingEntity two
            = one.onChangeFreeTimeLimit(5400, 0).onChangeChildName("  Mia ", 0).addChild();
        QCOMPARE(two.children().size(), 2);
        QCOMPARE(two.children().at(0).weekdayLimit(), 5400);
        QCOMPARE(two.children().at(0).weekendLimit(), 5400);
        QCOMPARE(two.children().at(0).name(), QString());
        QCOMPARE(two.children().at(1).name(), QString("Mia"));
        QVERIFY(two.children().at(0).id() != two.children().at(1).id());
        QCOMPARE(two.removeChild(0).children(), QList { two.children().at(1) });
    }

    void ageEdits_data()
    {
        QTest::addColumn<std::optional<qint64>>("value");
        QTest::addColumn<qint64>("birthYear");
        QTest::newRow("no value keeps it") << std::optional<qint64>() << qint64(2015);
        QTest::newRow("N/A gives the default") << std::optional<qint64>(-1) << qint64(2017);
        QTest::newRow("seven") << std::optional<qint64>(7) << qint64(2016);
    }
    void ageEdits()
    {
        QFETCH(std::optional<qint64>, value);
        QFETCH(qint64, birthYear);
        FakeClock clock(kNow);
        const OnboardingEntity record("Ann", "Lee", "a@b.c", true,
            QList { OnboardingChildEntity(OnboardingChildEntity::Fields { .name = "Mia", .age = 2015 }) });
        const OnboardingEntity edited = record.onChangeAge(value, 0);
        QCOMPARE(edited.children().first().age(), birthYear);
        QCOMPARE(edited.children().first().realKidAge(), 2023 - birthYear);
    }

    void limitEditsSetWeekdayAndWeekend()
    {
        const OnboardingEntity record("Ann", "Lee", "a@b.c", true);
        const OnboardingChildEntity child = record.onChangeTokenTimeLimit(900, 0).children().first();
        QCOMPARE(child.weekdayTokenLimit(), 900);
        QCOMPARE(child.weekendTokenLimit(), 900);
        QCOMPARE(child.id(), record.children().first().id());
    }

    void initialStep_data()
    {
        QTest::addColumn<OnboardingEntity>("record");
        QTest::addColumn<OnboardingStep>("step");
        QTest::addColumn<bool>("ready");
        const auto child = [](const QString& name, QStringList ids) {
            return OnboardingChildEntity(
                OnboardingChildEntity::Fields { .name = name, .activityTemplateIds = ids });
        };
        const QList done { child("Mia", { "t1" }) };
        QTest::newRow("fresh") << OnboardingEntity("Ann", "Lee", "a@b.c", false)
                               << OnboardingStep::INTRO_DETAILS << false;
        QTest::newRow("details not accepted, all else there")
            << OnboardingEntity("Ann", "Lee", "a@b.c", false, done) << OnboardingStep::INTRO_DETAILS << true;
        QTest::newRow("no family name") << OnboardingEntity("Ann", std::nullopt, "a@b.c", true, done)
                                        << OnboardingStep::INTRO_DETAILS << false;
        QTest::newRow("empty e-mail") << OnboardingEntity("Ann", "Lee", "", std::nullopt, done)
                                      << OnboardingStep::INTRO_DETAILS << false;
        QTest::newRow("details flag absent counts as not false")
            << OnboardingEntity("Ann", "Lee", "a@b.c", std::nullopt, done)
            << OnboardingStep::COMPARABLE_PRODUCTS << true;
        QTest::newRow("no child") << OnboardingEntity(
            "Ann", "Lee", "a@b.c", true, QList<OnboardingChildEntity> {})
                                  << OnboardingStep::INTRO_KIDS << true;
        QTest::newRow("child without name") << OnboardingEntity(
            "Ann", "Lee", "a@b.c", true, QList { child("Mia", { "t1" }), child("", { "t1" }) })
                                            << OnboardingStep::INTRO_KIDS << false;
        QTest::newRow("child without template") << OnboardingEntity(
            "Ann", "Lee", "a@b.c", true, QList { child("Mia", { "t1" }), child("Bo", {}) })
                                                << OnboardingStep::ACTIVITIES << true;
        QTest::newRow("complete") << OnboardingEntity("Ann", "Lee", "a@b.c", true, done)
                                  << OnboardingStep::COMPARABLE_PRODUCTS << true;
    }
    void initialStep()
    {
        QFETCH(OnboardingEntity, record);
        QFETCH(OnboardingStep, step);
        QFETCH(bool, ready);
        QCOMPARE(record.getInitialStep(), step);
        QCOMPARE(record.isReadyToSubmit(), ready);
    }
};

QTEST_GUILESS_MAIN(TestOnboardingEntity)
#include "test_onboarding_entity.moc"
