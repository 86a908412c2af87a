/*
 * Checks map lookups that answer an absent key with a fallback or an exception, and the turning of
 * a document map's values into text. The lookups run over QMap, QHash and DocumentMap, so the same
 * two functions must serve ordered, hashed and document containers. The slots build their own
 * constant maps and share no state, so they can run in any order.
 */
#include "foundation/document_map.h"
#include "foundation/map_extension.h"
#include "foundation/map_string_dynamic.h"
#include "foundation/state_error.h"

#include <QTest>

using namespace zentavo;

class TestMapExtension : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void getOrElseKeepsAPresentEmptyValue()
    {
        const QMap<QString, QString> map { { "empty", "" }, { "name", "Ada" } };
        // Presence of the key decides, not its value: an empty text that is stored wins over the
        // fallback.
        QCOMPARE(MapExtension::getOrElse(map, QStringLiteral("empty"), "fallback"), QString(""));
        QCOMPARE(MapExtension::getOrElse(map, QStringLiteral("name"), "fallback"), QStringLiteral("Ada"));
        QCOMPARE(
            MapExtension::getOrElse(map, QStringLiteral("absent"), "fallback"), QStringLiteral("fallback"));

        const DocumentMap document { { "stored null", nullptr }, { "count", 3 } };
        // A stored null counts as present, so the answer is the null value and not 1.
        QCOMPARE(MapExtension::getOrElse(document, QStringLiteral("stored null"), DocumentValue(1)),
            DocumentValue());
        QCOMPARE(
            MapExtension::getOrElse(document, QStringLiteral("absent"), DocumentValue(1)), DocumentValue(1));
    }

    void getOrThrowOnAMissingKey()
    {
        const QHash<QString, int> map { { "zero", 0 } };
        QCOMPARE(MapExtension::getOrThrow(map, QStringLiteral("zero")), 0);
        try {
            (void)MapExtension::getOrThrow(map, QStringLiteral("one"));
            // QFAIL leaves the slot, so a call that returns normally cannot pass as a success.
            QFAIL("no exception");
        } catch (const StateError& e) {
            QCOMPARE(e.message(), QStringLiteral("Element was not found"));
        }
        const DocumentMap document { { "stored null", nullptr } };
        QCOMPARE(MapExtension::getOrThrow(document, QStringLiteral("stored null")), DocumentValue());
        QVERIFY_THROWS_EXCEPTION(StateError, MapExtension::getOrThrow(document, QStringLiteral("absent")));
    }

    void toMapStringStringKeepsOrderAndGivesTextForms()
    {
        const DocumentMap document { { "z", 7 }, { "a", 7.0 }, { "m", nullptr }, { "t", "text" },
            { "b", true } };
        const DocumentMap texts = MapStringDynamic::toMapStringString(document);
        QCOMPARE(texts.keys(), (QStringList { "z", "a", "m", "t", "b" }));
        // The integer 7 becomes "7" but the double 7.0 becomes "7.0", so the number's kind stays
        // visible in the text.
        QVERIFY(texts.identical(
            DocumentMap { { "z", "7" }, { "a", "7.0" }, { "m", "null" }, { "t", "text" }, { "b", "true" } }));
    }
};

QTEST_GUILESS_MAIN(TestMapExtension)
#include "test_map_extension.moc"
