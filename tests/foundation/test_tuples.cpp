/*
 * Checks the small generic value types: tuples of two and three fields, and an optional value that
 * is either Some or None. The tuple tests cover equality, hashing, text, partial copies and the
 * way through a document map and back, where a missing key is accepted just for an optional field.
 * The option tests fix the line between having no value and having one that is merely empty or
 * zero. The slots share no state, so they can be changed or run one by one.
 */
#include "foundation/none.h"
#include "foundation/option.h"
#include "foundation/pair.h"
#include "foundation/some.h"
#include "foundation/state_error.h"
#include "foundation/tuple.h"
#include "foundation/tuple3.h"
#include "foundation/type_error.h"

#include <QHash>
#include <QTest>

using namespace zentavo;

class TestTuples : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void equalListsMakeEqualTuples()
    {
        using Entry = Tuple<QString, QStringList>;
        const Entry a(QStringLiteral("k"), QStringList { QStringLiteral("x"), QStringLiteral("y") });
        QStringList other { QStringLiteral("x") };
        other.append(QStringLiteral("y")); // distinct storage, equal elements
        const Entry b(QStringLiteral("k"), other);
        // Guards the test itself: if both lists shared their data, equality could be found without
        // comparing elements.
        QVERIFY(!a.second().isSharedWith(b.second()));
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));
        QHash<Entry, int> byEntry;
        byEntry.insert(a, 1);
        byEntry.insert(b, 2);
        QCOMPARE(byEntry.size(), 1);
        // Inserting b must land on the entry made for a, which takes equal hashes and equality
        // together. One entry is left, and it holds the later value 2.
        QCOMPARE(byEntry.value(a), 2);
        // The same elements in another order make a different tuple.
        QVERIFY(a != Entry(QStringLiteral("k"), QStringList { QStringLiteral("y"), QStringLiteral("x") }));
    }

    void tuple3AndPairCompareEveryField()
    {
        using T3 = Tuple3<QString, qint64, QString>;
        QCOMPARE(
            T3(QStringLiteral("a"), 1, QStringLiteral("c")), T3(QStringLiteral("a"), 1, QStringLiteral("c")));
        // Just the last field differs here, so a comparison that stopped after the second one
        // would fail this check.
        QVERIFY(T3(QStringLiteral("a"), 1, QStringLiteral("c"))
            != T3(QStringLiteral("a"), 1, QStringLiteral("d")));
        QCOMPARE(qHash(T3(QStringLiteral("a"), 1, QStringLiteral("c"))),
            qHash(T3(QStringLiteral("a"), 1, QStringLiteral("c"))));
        using P = Pair<QString, int>;
        QCOMPARE(P(QStringLiteral("a"), 1), P(QStringLiteral("a"), 1));
        QVERIFY(P(QStringLiteral("a"), 1) != P(QStringLiteral("a"), 2));
    }

    void textForms()
    {
        // The extra parentheses keep the commas between template arguments from splitting the
        // macro's arguments. Aliases such as T3 and P above avoid the need for them.
        QCOMPARE((Pair<QString, QString>(QStringLiteral("a"), QStringLiteral("b")).toString()),
            QStringLiteral("Pair{first: a, last: b}"));
        QCOMPARE((Tuple<QString, std::optional<bool>>(QStringLiteral("item"), std::nullopt).toString()),
            QStringLiteral("Tuple{first: item, second: null}"));
        // The double 7.0 keeps its decimal while the integer 7 has none, so the text shows which
        // kind of number a field holds.
        QCOMPARE((Tuple3<qint64, double, QStringList>(7, 7.0, { QStringLiteral("a"), QStringLiteral("b") })
                         .toString()),
            QStringLiteral("Tuple3{first: 7, second: 7.0, third: [a, b]}"));
        QCOMPARE((Tuple<QString, Timestamp>(QStringLiteral("t"), Timestamp(5, 6)).toString()),
            QStringLiteral("Tuple{first: t, second: Timestamp(seconds=5, nanoseconds=6)}"));
    }

    void copyWithReplacesOnlyGivenFields()
    {
        const Pair<QString, int> pair(QStringLiteral("a"), 1);
        // Designated initialisers name the fields to replace, and those left out keep their value:
        // (1, 2, 3) with second set to 9 becomes (1, 9, 3). Empty braces give an equal copy. The
        // second field of Pair is called last, not second.
        QCOMPARE(
            pair.copyWith({ .first = QStringLiteral("b") }), (Pair<QString, int>(QStringLiteral("b"), 1)));
        QCOMPARE(pair.copyWith({ .last = 2 }), (Pair<QString, int>(QStringLiteral("a"), 2)));
        const Tuple3<int, int, int> t(1, 2, 3);
        QCOMPARE(t.copyWith({ .second = 9 }), (Tuple3<int, int, int>(1, 9, 3)));
        QCOMPARE(t.copyWith({}), t);
        const Tuple<QString, bool> tuple(QStringLiteral("x"), false);
        QCOMPARE(tuple.copyWith({ .second = true }), (Tuple<QString, bool>(QStringLiteral("x"), true)));
    }

    void fromJsonOfTextAndOptionalFlag()
    {
        using Item = Tuple<QString, std::optional<bool>>;
        const Item ticked = Item::fromJson(DocumentMap { { "first", "milk" }, { "second", true } });
        QCOMPARE(ticked, Item(QStringLiteral("milk"), true));

        // A missing key reads as nullopt because the field is optional. Writing it out again does
        // not drop the key but gives it an empty DocumentValue.
        const Item open = Item::fromJson(DocumentMap { { "first", "bread" } });
        QCOMPARE(open.second(), std::nullopt);
        const DocumentMap form = open.forRequest();
        QVERIFY(form.identical(DocumentMap { { "first", "bread" }, { "second", DocumentValue() } }));

        QVERIFY_THROWS_EXCEPTION(
            TypeError, Item::fromJson(DocumentMap { { "first", "x" }, { "second", "yes" } }));
        // Here the missing key belongs to a plain text field, which has no way to stand for
        // nothing, so reading fails.
        QVERIFY_THROWS_EXCEPTION(TypeError, Item::fromJson(DocumentMap { { "second", true } }));
        // The double 1.0 is refused for an integer field although it has no fraction: reading does
        // not convert between number types.
        QVERIFY_THROWS_EXCEPTION(
            TypeError, (Tuple<qint64, bool>::fromJson(DocumentMap { { "first", 1.0 }, { "second", true } })));
    }

    void forRequestRoundTrips()
    {
        using Entry = Tuple<qint64, QStringList>;
        const Entry entry(3, { QStringLiteral("a"), QStringLiteral("b") });
        QVERIFY(entry.forRequest().identical(
            DocumentMap { { "first", 3 }, { "second", DocumentValue(DocumentList { "a", "b" }) } }));
        QCOMPARE(Entry::fromJson(entry.forRequest()), entry);
    }

    void optionOfNothingIsNone_data()
    {
        QTest::addColumn<std::optional<QString>>("input");
        QTest::addColumn<bool>("none");
        QTest::newRow("nothing") << std::optional<QString>() << true;
        // The optional holds a string, if a null one, so this counts as a value. Only the optional
        // itself being empty gives None.
        QTest::newRow("empty text") << std::optional<QString>(QString()) << false;
        QTest::newRow("text") << std::optional<QString>(QStringLiteral("x")) << false;
    }
    void optionOfNothingIsNone()
    {
        QFETCH(std::optional<QString>, input);
        QFETCH(bool, none);
        QCOMPARE(Option<QString>(input).isNone(), none);
    }

    void optionOfZeroIsSome()
    {
        // Zero converts to false, so testing the number instead of the optional's presence would
        // wrongly give None.
        const Option<qint64> zero(std::optional<qint64>(0));
        QVERIFY(zero.isSome());
        QCOMPARE(zero.value(), qint64(0));
        QCOMPARE(zero, Some<qint64>(0));
    }

    void optionEquality()
    {
        QCOMPARE(None<int>(), None<int>());
        QCOMPARE(Some(4), Some(4));
        QVERIFY(Some(4) != Some(5));
        QVERIFY(Option<int>(Some(4)) != Option<int>(None<int>()));
        // An option hashes like the value inside it, and None like a default-made Option, so equal
        // options meet in one hash bucket whichever way they were built.
        QCOMPARE(qHash(Option<int>(Some(4))), qHash(4));
        QCOMPARE(qHash(None<int>()), qHash(Option<int>()));
        QHash<Option<QString>, int> counts;
        counts[Some(QStringLiteral("a"))] += 1;
        counts[Some(QStringLiteral("a"))] += 1;
        // The two entries for "a" fall together into a count of 2, and None is a usable key of its
        // own, so the hash has two keys.
        counts[None<QString>()] += 1;
        QCOMPARE(counts.size(), 2);
    }

    void valueOfNoneFails()
    {
        // A try block is used because the message is compared as well as the exception's type.
        try {
            (void)None<int>().value();
            QFAIL("value() of None did not throw");
        } catch (const StateError& error) {
            QCOMPARE(error.message(), QStringLiteral("No value present in None"));
        }
    }
};

QTEST_GUILESS_MAIN(TestTuples)
#include "test_tuples.moc"
