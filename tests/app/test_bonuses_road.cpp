/*
 * Plays a parent's whole path through the program: a new family, the side menu, a bonus typed into
 * a form and saved. The result is then looked for twice, first in the document store and then as
 * cells of the table on screen. Typing goes through a helper that waits for a field by its id, and
 * the saved record is read back from the account's own collection. The steps build on each other,
 * so the first one that fails ends the test.
 */
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/query_snapshot.h"
#include "hub/global_data_holder.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "support/foundation/finish_task.h"
#include "widgets/fields/input_field.h"

#include <QLineEdit>
#include <QTest>

using namespace zentavo;

namespace {

// QVERIFY only leaves the function it stands in, so the helper answers with a bool and the test
// slot does the verifying. False means that no InputField came up under that id.
bool typeInto(ProgramRig& rig, const QString& id, const QString& text)
{
    auto* field = qobject_cast<InputField*>(rig.waitForControl(id));
    if (!field)
        return false;
    field->lineEdit()->setFocus();
    // Key events pass through the line edit's validator and emit textEdited, as a person's typing
    // does; setText would skip both.
    QTest::keyClicks(field->lineEdit(), text);
    return true;
}

// The stored bonus of that name: its token and gem percentages.
std::optional<std::pair<qint64, qint64>> storedBonus(ProgramRig& rig, const QString& name)
{
    const QString account
        = rig.services().get<GlobalDataHolder>().accountId().currentValue().value_or(QString());
    const Outcome<QuerySnapshot> bonuses = finish(
        rig.store()->collection(QStringLiteral("accounts/") + account + QStringLiteral("/bonuses")).get());
    if (!bonuses.ok())
        return std::nullopt;
    for (const DocumentSnapshot& bonus : bonuses.value().documents()) {
        if (bonus.data().value(QStringLiteral("name")).toText() == name)
            return std::make_pair(bonus.data().value(QStringLiteral("multiplierTokens")).toInteger(),
                bonus.data().value(QStringLiteral("multiplierGems")).toInteger());
    }
    // A failed read and an unknown name give the same empty answer, so a caller that polls simply
    // asks again.
    return std::nullopt;
}

} // namespace

// From the parent's home through the side menu to the bonuses, where a bonus is added: the
// store holds it and the table lists it.
class TestBonusesRoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theParentAddsABonus()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToParentHome(rig));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("drawer_mobile::menu_bonuses")));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("page_bonuses::add_a_bonus")));
        QVERIFY(typeInto(rig, QStringLiteral("page_bonuses::bonus_name"), QStringLiteral("Early bird")));
        QVERIFY(typeInto(rig, QStringLiteral("global::tokens"), QStringLiteral("20")));
        QVERIFY(typeInto(rig, QStringLiteral("global::gems"), QStringLiteral("-5")));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("global::save")));
        // The save may still be running when the click returns, so the store is polled; the next
        // line dereferences the optional only after a value has been seen here.
        QVERIFY(rig.waitFor([&rig] { return storedBonus(rig, QStringLiteral("Early bird")).has_value(); }));
        QCOMPARE(*storedBonus(rig, QStringLiteral("Early bird")), std::make_pair(qint64(20), qint64(-5)));
        QVERIFY(rig.waitForControl(QStringLiteral("tid_bonus_name_Early bird")));
        QVERIFY(rig.waitForControl(QStringLiteral("tid_tokens_Early bird")));
    }
};

QTEST_MAIN(TestBonusesRoad)
#include "test_bonuses_road.moc"
