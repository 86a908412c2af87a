/*
 * Feeds small JSON payloads to LocalisationPayload::parse and tells apart its three results: a
 * filled table, an empty table and no table at all. A row that is too short, or is no list, is
 * passed over, but a long enough row with a wrong type in it rejects the whole payload.
 */
#include "foundation/localisation_payload.h"

#include <QtTest>

using namespace zentavo;

class TestLocalisationPayload : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rowsBecomeEntriesOfTheLanguage()
    {
        // Five rows leave two entries: the short row and the bare string are skipped, items after
        // the third are ignored, and the second global::ok replaces the first, so Vale wins over
        // Bien.
        const QByteArray payload = R"({"items": [
            ["global", "ok", "Bien"],
            ["global", "short"],
            "not a row",
            ["global", "extra", "Más", 7, null],
            ["global", "ok", "Vale"]
        ], "other": 1})";
        const std::optional<LocalisationTable> table = LocalisationPayload::parse(payload, LangEnum::ES);
        QVERIFY(table.has_value());
        QCOMPARE(table->keys().size(), 2);
        QCOMPARE(*table->constFind(QStringLiteral("global::ok")),
            LocalisationNew(
                QStringLiteral("global"), QStringLiteral("ok"), QStringLiteral("Vale"), LangEnum::ES));
        QCOMPARE(table->constFind(QStringLiteral("global::extra"))->value(), QStringLiteral("Más"));
    }

    void emptyItemsGiveAnEmptyTable()
    {
        // With two items the row is skipped for its length, so its numbers do not reject the
        // payload.
        const std::optional<LocalisationTable> table
            = LocalisationPayload::parse(R"({"items": [[1, 2]]})", LangEnum::EN);
        QVERIFY(table.has_value());
        QVERIFY(table->isEmpty());
    }

    void unusablePayloadsGiveNothing_data()
    {
        QTest::addColumn<QByteArray>("payload");
        // The good first row does not save the payload; no partial table is returned.
        QTest::newRow("number as value")
            << QByteArray(R"({"items": [["global", "ok", "OK"], ["global", "n", 5]]})");
        QTest::newRow("null page") << QByteArray(R"({"items": [[null, "ok", "OK"]]})");
        QTest::newRow("items not a list") << QByteArray(R"({"items": {"a": 1}})");
        QTest::newRow("no items") << QByteArray(R"({"rows": []})");
        QTest::newRow("list at the top") << QByteArray(R"([["global", "ok", "OK"]])");
        QTest::newRow("not JSON") << QByteArray("{\"items\": [");
        QTest::newRow("empty") << QByteArray();
    }

    void unusablePayloadsGiveNothing()
    {
        QFETCH(QByteArray, payload);
        QCOMPARE(LocalisationPayload::parse(payload, LangEnum::EN), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestLocalisationPayload)
#include "test_localisation_payload.moc"
