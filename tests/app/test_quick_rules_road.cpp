/*
 * Blocks a child from its card on the parent's home and checks the result on both sides: one
 * matching rule in the store, then a card menu that offers to unblock. The roads must run in this
 * order, since the family, its child and this PC have to exist before the parent can be chosen and
 * the card appears.
 */
#include "app/app_startup.h"
#include "backend/embedded_default.h"
#include "backend/identity_registry.h"
#include "backend/local_backend.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/query_snapshot.h"
#include "services/temporary_rule_names.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "support/foundation/finish_task.h"
#include "widgets/navigation/desktop_router.h"

#include <QTest>

using namespace zentavo;

namespace {

// The blocks of the child stored in the family's rules.
int storedBlocks(ProgramRig& rig, const QString& childId)
{
    int blocks = 0;
    // Needs a completed sign-up: the identity found by the email leads to the user document, and
    // that document leads to the accounts.
    const std::optional<DocumentMap> user = rig.document(QStringLiteral("users/")
        + rig.startup()->cloud()->backend().identities().byEmail(ProgramRoads::email)->uid);
    for (const QString& account : user->value(QStringLiteral("accountsMap")).toMap().keys()) {
        const Outcome<QuerySnapshot> rules
            = finish(rig.store()
                         ->collection(QStringLiteral("accounts/") + account + QStringLiteral("/mode_rule"))
                         .get());
        // An account whose rules can't be read adds nothing. The caller polls this count, so a
        // later turn can still find the rule.
        if (!rules.ok())
            continue;
        for (const DocumentSnapshot& rule : rules.value().documents()) {
            const DocumentMap& data = rule.data();
            // Only a rule for this child alone counts. One with the right name but two avatars, or
            // with another child's id, is passed over.
            if (data.value(QStringLiteral("name")).toText() == TemporaryRuleNames::userBlocked
                && data.value(QStringLiteral("avatars")).toList().size() == 1
                && data.value(QStringLiteral("avatars")).toList().first().toText() == childId)
                ++blocks;
        }
    }
    return blocks;
}

} // namespace

// The quick block of a child, from the parent's home in the whole program.
class TestQuickRulesRoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theHomeCardsMenuBlocksTheChild()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::signUpByEmail(rig));
        QVERIFY(ProgramRoads::finishWizardWithOneChild(rig));
        QVERIFY(ProgramRoads::setUpThisPc(rig));
        QVERIFY(ProgramRoads::chooseParent(rig));
        const QString child = ProgramRoads::childAvatarId(rig);
        QVERIFY(rig.waitForControl(QStringLiteral("full_styled_card_") + child));
        QVERIFY(ProgramRoads::blockChildFromHomeCard(rig));
        // The count must be exactly one: zero means the block isn't stored yet, and a block stored
        // twice would give 2 and never meet the condition.
        QVERIFY(rig.waitFor([&] { return storedBlocks(rig, child) == 1; }));
        // The card follows the block: its menu now offers to lift it.
        // The card's menu button lies over its icon and takes the click.
        static_cast<void>(
            rig.click(QStringLiteral("tid_avatar_setting_icon_") + ProgramRoads::childName, 500));
        QVERIFY(rig.waitForControl(QStringLiteral("app_constants::pagetitle_unblock_user")));
    }
};

QTEST_MAIN(TestQuickRulesRoad)
#include "test_quick_rules_road.moc"
