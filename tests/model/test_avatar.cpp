/*
 * Checks how an avatar is read from a document, including old colours and unreadable data, and
 * then its text helpers, copying, stream behaviour and sorting. validDocument() is the common
 * starting point, and the reader tests change one key of it at a time. Reading does not throw on
 * bad data in these cases but returns a placeholder whose name starts with an error text. Equality
 * and stream comparison differ on purpose: the first ignores the id, the second does not.
 */
#include "foundation/stream_equals.h"
#include "foundation/value_stream_controller.h"
#include "model/avatar.h"
#include "model/avatar_list_extension.h"
#include "support/foundation/document_edits.h"

#include <QTest>

using namespace zentavo;
using testing::with;
using testing::without;

namespace {
// Removing groupId or pointsObj, or a day inside allowances, turns the result into a placeholder.
// The 3 tokens are there so that a placeholder's empty points can be told from the stored ones.
DocumentMap validDocument()
{
    return DocumentMap { { "allowances", Allowances::getInstance(UserType::CHILD).forRequest() },
        { "groupId", "g1" }, { "name", "Anna" }, { "userId", "u1" },
        { "pointsObj", DocumentMap { { "tokens", 3 } } } };
}
} // namespace

class TestAvatar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void migratesOldColoursOnRead_data()
    {
        QTest::addColumn<DocumentValue>("stored");
        QTest::addColumn<quint32>("read");
        // The default equals the migrated blue, so a document without a colour and one with the
        // old blue look the same after reading.
        QTest::newRow("absent") << DocumentValue() << quint32(0x3D008CEA);
        // The old value is stored as a 64-bit number because 0xFF027CC8 does not fit a signed
        // 32-bit one.
        QTest::newRow("blue") << DocumentValue(qint64(0xFF027CC8)) << quint32(0x3D008CEA);
        QTest::newRow("green") << DocumentValue(qint64(0xFF18B24B)) << quint32(0x3D19B24A);
        QTest::newRow("pink") << DocumentValue(qint64(0xFFE91C63)) << quint32(0x3DFE64A3);
        // Two old colours share one new value, so the original shade cannot be recovered once the
        // avatar has been written.
        QTest::newRow("light green") << DocumentValue(qint64(0xFF9CCB3B)) << quint32(0x3D19B24A);
        QTest::newRow("amber") << DocumentValue(qint64(0xFFF0B314)) << quint32(0x3DF58F00);
        // A new value is left alone, so reading and writing again does not change it a second
        // time. A colour outside the table, as in the next row, also stays as it is.
        QTest::newRow("already translucent") << DocumentValue(qint64(0x3D008CEA)) << quint32(0x3D008CEA);
        QTest::newRow("unrelated") << DocumentValue(qint64(0xFF000000)) << quint32(0xFF000000);
    }

    void migratesOldColoursOnRead()
    {
        QFETCH(DocumentValue, stored);
        QFETCH(quint32, read);
        DocumentMap document = validDocument();
        // A null value in the table stands for no key at all, so the key is left out and not
        // stored as null.
        if (!stored.isNull())
            document.insert("bgColor", stored);
        const Avatar avatar = Avatar::fromDocumentSnapshot("a1", document);
        QCOMPARE(avatar.bgColor(), read);
        // Writing gives the migrated colour as a positive 64-bit number; 0xFF000000 goes out as
        // 4278190080, not as a negative one.
        QCOMPARE(avatar.forRequest().value("bgColor"), DocumentValue(qint64(read)));
    }

    void lightGreenWritesTheTranslucentGreen()
    {
        const Avatar avatar
            = Avatar::fromDocumentSnapshot("a1", with(validDocument(), "bgColor", qint64(0xFF9CCB3B)));
        // 1025094218 is 0x3D19B24A in decimal, the value the green row above expects. Spelling it
        // out pins the number that reaches the document.
        QCOMPARE(avatar.forRequest().value("bgColor"), DocumentValue(qint64(1025094218)));
    }

    void readerDefaultsAndPlaceholders_data()
    {
        QTest::addColumn<DocumentMap>("document");
        QTest::addColumn<bool>("placeholder");
        QTest::addColumn<UserType>("type");
        // Readable documents without a trust level give 0, while placeholders carry 10, so this
        // column also tells the two apart.
        QTest::addColumn<qint64>("trustLevel");
        QTest::addColumn<double>("tokenTimeRate");
        QTest::addColumn<bool>("allowCustom");

        QTest::newRow("plain child") << validDocument() << false << UserType::CHILD << qint64(0) << 5.0
                                     << true;
        // The role text is matched without regard to case. The role also sets the default for
        // custom activities: true for a child, false for this manager.
        QTest::newRow("lower-case manager") << with(validDocument(), "userType", "account_manager") << false
                                            << UserType::ACCOUNT_MANAGER << qint64(0) << 5.0 << false;
        // A stored false must win over the child's default of true, so the reader has to tell
        // false from absent.
        QTest::newRow("stored false kept for a child")
            << with(validDocument(), "allowCreateCustomActivities", false) << false << UserType::CHILD
            << qint64(0) << 5.0 << false;
        QTest::newRow("rate as text") << with(validDocument(), "tokenTimeRate", "7.5") << false
                                      << UserType::CHILD << qint64(0) << 7.5 << true;
        // Text that is not a number falls back to the default rate of 5.0 and leaves the rest of
        // the avatar readable, unlike a missing groupId.
        QTest::newRow("rate as no number") << with(validDocument(), "tokenTimeRate", "fast") << false
                                           << UserType::CHILD << qint64(0) << 5.0 << true;
        QTest::newRow("no groupId") << without(validDocument(), "groupId") << true << UserType::CHILD
                                    << qint64(10) << 5.0 << true;
        QTest::newRow("no pointsObj")
            << without(validDocument(), "pointsObj") << true << UserType::CHILD << qint64(10) << 5.0 << true;
        // Monday as an empty map would be fine by itself; the six absent days are what make the
        // allowances fail.
        QTest::newRow("a day missing from allowances")
            << with(validDocument(), "allowances", DocumentMap { { "mon", DocumentMap {} } }) << true
            << UserType::CHILD << qint64(10) << 5.0 << true;
    }

    void readerDefaultsAndPlaceholders()
    {
        QFETCH(DocumentMap, document);
        QFETCH(bool, placeholder);
        QFETCH(UserType, type);
        QFETCH(qint64, trustLevel);
        QFETCH(double, tokenTimeRate);
        QFETCH(bool, allowCustom);

        const Avatar avatar = Avatar::fromDocumentSnapshot("a1", document);
        QCOMPARE(avatar.id(), QString("a1"));
        QCOMPARE(avatar.isPlaceholder(), placeholder);
        QCOMPARE(avatar.name().startsWith("Error: "), placeholder);
        QCOMPARE(avatar.userType(), type);
        QCOMPARE(avatar.trustLevel(), trustLevel);
        QCOMPARE(avatar.tokenTimeRate(), tokenTimeRate);
        QCOMPARE(avatar.allowCreateCustomActivities(), allowCustom);
        // The points are dropped even when they were readable. In the row without groupId the
        // document holds 3 tokens, yet the placeholder has none.
        if (placeholder)
            QCOMPARE(avatar.pointsObj(), ActivityReward());
    }

    void textHelpers()
    {
        const Avatar named("a1", Avatar::Fields { .name = "Anna Maria" });
        QCOMPARE(named.getInitials(), QString("AM"));
        // A single word still gives two letters. An avatarInitial wins over the name and is put in
        // capitals, so jd becomes JD.
        QCOMPARE(Avatar("a", Avatar::Fields { .name = "Anna" }).getInitials(), QString("AA"));
        QCOMPARE(
            Avatar("a", Avatar::Fields { .name = "x", .avatarInitial = "jd" }).getInitials(), QString("JD"));
        // Undoes smartId(). Text without the prefix comes back unchanged, so a plain id may be
        // passed as well.
        QCOMPARE(Avatar::extractIdFromSmartId(named.smartId()), QString("a1"));
        QCOMPARE(Avatar::extractIdFromSmartId("plain"), QString("plain"));
        // Leading space and capitals in the scheme are ignored. A bare name such as cat, or no
        // picture, does not count as a cloud image.
        QVERIFY(Avatar("a", Avatar::Fields { .img = " HTTPS://x/y.png" }).isCustomCloudImage());
        QVERIFY(!Avatar("a", Avatar::Fields { .img = "cat" }).isCustomCloudImage());
        QVERIFY(!named.isCustomCloudImage());
    }

    void copyCanClearThePicture()
    {
        const Avatar avatar("a", Avatar::Fields { .img = "cat" });
        // The picture is passed as a function so that three cases stay apart: no function keeps
        // the old one, a function returning a value sets it, and one returning nothing clears it.
        const Avatar cleared = avatar.copyWith({ .img = [] { return std::optional<QString>(); } });
        QCOMPARE(cleared.img(), std::nullopt);
        QCOMPARE(avatar.copyWith({}).img(), std::optional<QString>("cat"));
    }

    void streamsDeliverAnotherChildWithEqualFields()
    {
        const Avatar first("a1", Avatar::Fields { .name = "Twin" });
        const Avatar second("a2", Avatar::Fields { .name = "Twin" });
        // Equality ignores the id, so these two children count as equal although they are
        // different people.
        QVERIFY(first == second);

        ValueStreamController<Avatar> controller;
        QList<QString> seen;
        controller.listen([&seen](const std::optional<Avatar>& avatar) {
            // The listener takes an optional, so an empty value has to be skipped before the id is
            // read.
            if (avatar)
                seen.append(avatar->id());
        });
        controller.add(first);
        // Has to be delivered although it equals the last value by ==; otherwise switching to a
        // twin would go unseen. The repeat after it is the same child and is dropped.
        controller.add(second);
        controller.add(second);
        QCOMPARE(seen, QList<QString>({ "a1", "a2" }));
    }

    void sortByLastSession()
    {
        using AvatarListExtension::LastSessionMap;
        const Avatar a("A", Avatar::Fields { .userType = UserType::CHILD });
        const Avatar b("B", Avatar::Fields { .userType = UserType::CHILD });
        const Avatar c("C", Avatar::Fields { .userType = UserType::CHILD });
        const Avatar parent("P", Avatar::Fields { .userType = UserType::ACCOUNT_MANAGER });
        const Avatar trusted("T", Avatar::Fields { .userType = UserType::TRUSTED_CHILD });
        // Deliberately out of order, with the trusted child ahead of the parent, so that a result
        // in the right order cannot come from the input.
        const QList<Avatar> input { c, a, trusted, b, parent };

        const QList<Avatar> same
            = AvatarListExtension::sortByLastSession(input, LastSessionMap {}, std::nullopt);
        // With no sessions and no device the list comes back sharing its data with the input, so
        // neither a sort nor a copy has taken place.
        QVERIFY(same.isSharedWith(input));

        LastSessionMap map;
        // The key is a pair, the avatar's id first. Times are set so that C, stored under another
        // second part, falls between A and B.
        map.insert({ "A", "here" }, Option(std::optional(Timestamp(100, 0))));
        map.insert({ "B", "here" }, Option(std::optional(Timestamp(200, 0))));
        map.insert({ "C", "elsewhere" }, Option(std::optional(Timestamp(150, 0))));
        // An entry that holds no time, which is different from P, who has no entry at all. Both
        // must be handled without reading a time.
        map.insert({ "T", "here" }, Option<Timestamp>());
        QStringList order;
        for (const Avatar& avatar : AvatarListExtension::sortByLastSession(input, map, QString("here")))
            order.append(avatar.id());
        // Newest first gives B at 200, C at 150 and A at 100, so the session stored under
        // elsewhere counts too. P and T have no time and follow, with P ahead although T came
        // first in the input.
        QCOMPARE(order, QStringList({ "B", "C", "A", "P", "T" }));
    }
};

QTEST_GUILESS_MAIN(TestAvatar)
#include "test_avatar.moc"
