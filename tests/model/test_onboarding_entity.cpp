#include "foundation/json_codec.h"
#include "foundation/type_error.h"
#include "model/onboarding_entity.h"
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
};

QTEST_GUILESS_MAIN(TestOnboardingEntity)
#include "test_onboarding_entity.moc"
