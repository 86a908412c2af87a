/*
 * Hands lists of modes to a ModeListModel and checks the order in which a ModeOrderProxy on top of
 * it shows them. The first delivery that is not empty sets the order, linked modes first and then
 * by name; later ones keep it by mode id, put new modes in front and drop the missing. The helpers
 * build modes from names alone, so the same name in two deliveries is the same mode.
 */
#include "model/profile.h"
#include "widgets/mode/mode_list_model.h"
#include "widgets/mode/mode_order_proxy.h"

#include <QAbstractItemModelTester>
#include <QtTest>

using namespace zentavo;

namespace {
// A mode named `name` under the id "id_" + name, linked to avatar "kid" when asked.
Profile mode(const QString& name, bool linked = false)
{
    Profile::Fields f;
    f.name = name;
    // Matches the model's predicate in the tests, which asks whether avatar "kid" is registered.
    if (linked)
        f.linkedSmartIds = { QStringLiteral("avat_kid") };
    return Profile(QStringLiteral("id_") + name, f);
}

QList<Profile> modes(const QStringList& names, const QStringList& linked)
{
    // Keeps the order of the given names, which is the delivery order. A linked name that is not
    // among them has no effect.
    QList<Profile> list;
    for (const QString& name : names)
        list.append(mode(name, linked.contains(name)));
    return list;
}

QStringList names(const ModeOrderProxy& proxy)
{
    QStringList shown;
    for (int row = 0; row < proxy.rowCount(); ++row)
        shown.append(proxy.mode(row).name());
    return shown;
}
} // namespace

class TestModeOrderProxy : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row: deliveries one after another (names, linked names), and the order shown after
    // the last one.
    void ordersByFirstDeliveryThenRemembers_data()
    {
        // Entry i of both lists makes up delivery i, so the two need the same length.
        QTest::addColumn<QList<QStringList>>("deliveredNames");
        QTest::addColumn<QList<QStringList>>("deliveredLinked");
        QTest::addColumn<QStringList>("shown");

        // Code units put capitals before small letters: B is 66 and a is 97, so Beta comes before
        // alpha.
        QTest::newRow("linked first, then code-unit order")
            << QList<QStringList> { { "alpha", "Beta", "Gamma" } } << QList<QStringList> { { "Gamma" } }
            << QStringList { "Gamma", "Beta", "alpha" };
        QTest::newRow("linking a mode later moves nothing")
            << QList<QStringList> { { "alpha", "Beta", "Gamma" }, { "alpha", "Beta", "Gamma" } }
            << QList<QStringList> { { "Gamma" }, { "Gamma", "alpha" } }
            << QStringList { "Gamma", "Beta", "alpha" };
        // Both new modes go in front, by name between themselves: Aaa stays ahead of Zed although
        // Zed is linked.
        QTest::newRow("a new mode comes first")
            << QList<QStringList> { { "alpha", "Beta" }, { "alpha", "Beta", "Aaa", "Zed" } }
            << QList<QStringList> { {}, { "Zed" } } << QStringList { "Aaa", "Zed", "Beta", "alpha" };
        QTest::newRow("a removed mode drops out")
            << QList<QStringList> { { "alpha", "Beta", "Gamma" }, { "alpha", "Gamma" } }
            << QList<QStringList> { {}, {} } << QStringList { "Gamma", "alpha" };
        // The third delivery is sorted from scratch, so the linked alpha leads. Had the order been
        // kept, Beta would still be first.
        QTest::newRow("an empty delivery forgets the order")
            << QList<QStringList> { { "alpha", "Beta" }, {}, { "alpha", "Beta" } }
            << QList<QStringList> { {}, {}, { "alpha" } } << QStringList { "alpha", "Beta" };
        QTest::newRow("an empty first delivery keeps nothing") << QList<QStringList> { {},
            { "b", "a" } } << QList<QStringList> { {}, {} } << QStringList { "a", "b" };
    }

    void ordersByFirstDeliveryThenRemembers()
    {
        QFETCH(QList<QStringList>, deliveredNames);
        QFETCH(QList<QStringList>, deliveredLinked);
        QFETCH(QStringList, shown);

        ModeListModel model([](const Profile& m) { return m.isAvatarRegistered(QStringLiteral("kid")); });
        ModeOrderProxy proxy(model);
        // Checks the proxy's signals and indexes on every change and reports a breach as a test
        // failure. It is attached before the first delivery so as to see them all.
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        for (int i = 0; i < deliveredNames.size(); ++i)
            model.setModes(modes(deliveredNames.at(i), deliveredLinked.at(i)));
        QCOMPARE(names(proxy), shown);
    }

    // A mode changed in place keeps its row (no reset), so a card bound to it stays.
    void updatesInPlace()
    {
        ModeListModel model([](const Profile& m) { return m.isAvatarRegistered(QStringLiteral("kid")); });
        ModeOrderProxy proxy(model);
        model.setModes(modes({ "alpha", "Beta" }, {}));
        // The spies start after the first delivery, so they count only what the second one causes.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        // The ids are the same and only alpha's link differs, hence a single dataChanged.
        model.setModes(modes({ "alpha", "Beta" }, { "alpha" }));

        QCOMPARE(reset.size(), 0);
        QCOMPARE(inserted.size(), 0);
        QCOMPARE(changed.size(), 1);
        // Row 1 is alpha: neither mode was linked at first, so Beta sorted ahead, and the new link
        // does not move it.
        QCOMPARE(proxy.data(proxy.index(1, 0), ModeListModel::LinkedRole).toBool(), true);
        QCOMPARE(proxy.rememberedOrder(), QStringList({ "id_Beta", "id_alpha" }));
    }
};

QTEST_MAIN(TestModeOrderProxy)
#include "test_mode_order_proxy.moc"
