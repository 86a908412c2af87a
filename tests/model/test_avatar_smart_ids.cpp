/*
 * Checks two conversions of child avatars: a map into a list of prefixed smart ids, and a list
 * into pairs of id and name.
 */
#include "model/avatar_map_extensions.h"
#include "model/avatars_extensions.h"

#include <QTest>

using namespace zentavo;

namespace {

Avatar child(const QString& id, const QString& name)
{
    Avatar::Fields fields;
    fields.name = name;
    return Avatar(id, fields);
}

} // namespace

class TestAvatarSmartIds : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void smartListKeepsMapOrder()
    {
        QVERIFY(AvatarMapExtensions::toAvatarLinkSmartList({}).isEmpty());
        // Keys are deliberately out of alphabetical order, so a map or conversion that sorted them
        // would fail.
        const AvatarMapExtensions::AvatarMap map { { "b", child("b", "Bo") }, { "a", child("a", "Al") } };
        QCOMPARE(AvatarMapExtensions::toAvatarLinkSmartList(map), (QStringList { "avat_b", "avat_a" }));
    }

    // Id "1" appears twice; the result holds it once, with the later name "Anna" in place of
    // "Ann".
    void laterChildWithTheSameIdWins()
    {
        const auto names
            = AvatarsExtensions::toMapIdName({ child("1", "Ann"), child("2", "Ben"), child("1", "Anna") });
        QCOMPARE(names, (QList<std::pair<QString, QString>> { { "1", "Anna" }, { "2", "Ben" } }));
    }
};

QTEST_GUILESS_MAIN(TestAvatarSmartIds)
#include "test_avatar_smart_ids.moc"
