/*
 * Drives the block and access-pass dialogs along two routes: built by name from a map of
 * arguments, and through a typed opener that is handed an avatar and an optional rule. A fresh rig
 * per test holds one stored block rule and no sessions for today. The by-name table runs against
 * both dialog classes, so they have to agree on when a dialog is made and for which child. The
 * typed test plugs a factory into the page openers and then looks for the resulting dialog in the
 * window.
 */
#include "services/temporary_rule_names.h"
#include "support/ui/mode_rules_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/mode_rules/access_pass_user_dialog.h"
#include "ui/mode_rules/block_user_dialog.h"
#include "widgets/navigation/page_screen_openers.h"

#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

// The block and access-pass dialogs as other screens open them: typed with the child and the
// rule in force, or by name with "avatarId" and "ruleId" looked up in the hub's lists.
class TestTemporaryRuleDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<ModeRulesRig> rig_;

    ModeRule block()
    {
        // Fields not set here keep the values of the shared instance. The single mode matters: it
        // lets the lookup test tell a preselected rule (games) from the fallback (every mode).
        ModeRule::Fields fields = ModeRule::instance().fields();
        fields.name = TemporaryRuleNames::userBlocked;
        fields.ruleType = ModeRuleType::RESTRICTED;
        fields.modes = { ModeRulesRig::games };
        fields.avatars = { PinFamily::kid };
        fields.devices = { ModeRule::all };
        return ModeRule(fields);
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<ModeRulesRig>();
        rig_->putRule(QStringLiteral("r-block"), block());
        rig_->setTodaysSessions({});
    }
    void cleanup() { rig_.reset(); }

    void byNameTheChildAndItsRuleAreLookedUp_data()
    {
        QTest::addColumn<QString>("avatarId");
        QTest::addColumn<QVariant>("ruleId");
        QTest::addColumn<bool>("made");
        QTest::addColumn<bool>("withRule");
        QTest::newRow("no rule") << PinFamily::kid << QVariant() << true << false;
        QTest::newRow("a held rule") << PinFamily::kid << QVariant(QStringLiteral("r-block")) << true << true;
        // A rule id that matches nothing costs the rule and not the dialog, which opens with every
        // mode selected. An unknown child, in the next row, yields no dialog at all.
        QTest::newRow("a stale rule")
            << PinFamily::kid << QVariant(QStringLiteral("r-gone")) << true << false;
        QTest::newRow("an unknown child") << QStringLiteral("av-gone") << QVariant() << false << false;
    }
    void byNameTheChildAndItsRuleAreLookedUp()
    {
        QFETCH(QString, avatarId);
        QFETCH(QVariant, ruleId);
        QFETCH(bool, made);
        QFETCH(bool, withRule);
        QVariantMap arguments { { QStringLiteral("avatarId"), avatarId } };
        // An invalid variant leaves the key out of the map altogether, so "no rule" tests a
        // missing argument and not an empty id.
        if (ruleId.isValid())
            arguments.insert(QStringLiteral("ruleId"), ruleId);
        const std::unique_ptr<BlockUserDialog> blockDialog
            = BlockUserDialog::makeNamed(*rig_->services, arguments);
        const std::unique_ptr<AccessPassUserDialog> passDialog
            = AccessPassUserDialog::makeNamed(*rig_->services, arguments);
        QCOMPARE(blockDialog != nullptr, made);
        QCOMPARE(passDialog != nullptr, made);
        // Both pointers are null in the "av-gone" row, so it has to end here, before they are
        // dereferenced.
        if (!made)
            return;
        QCOMPARE(blockDialog->child().id(), avatarId);
        QCOMPARE(passDialog->child().id(), avatarId);
        // The rule in force preselects its modes; without one the selection is every mode.
        QVERIFY(rig_->settle([&] { return !blockDialog->selection().isEmpty(); }));
        QCOMPARE(blockDialog->selection().first().id(), withRule ? ModeRulesRig::games : ModeRule::all);
    }

    void theTypedOpenerShowsTheRealDialog()
    {
        rig_->screen.show(new QWidget, 1000);
        ScreenPages pages;
        // The factory captures this plain pointer by value. The rig keeps ownership of the
        // services, so it must outlive whatever the factory builds; cleanup() releases it after
        // the test.
        const ModeRulesServices* services = rig_->services.get();
        pages.blockUserDialog = [services](const Avatar& avatar, const std::optional<ModeRule>& rule) {
            return std::make_unique<BlockUserDialog>(*services, avatar, rule);
        };
        PageScreenOpeners openers(std::move(pages));
        openers
            .openBlockUserDialog(
                rig_->screen.pins.window->page(), PinFamily::kidAvatar(), rig_->stored("r-block"))
            .then([] {});
        WidgetTestWindow::settle();
        auto* dialog = rig_->screen.pins.window->find<BlockUserDialog>(QStringLiteral("BlockUserDialog"));
        QVERIFY(dialog);
        QCOMPARE(dialog->child().id(), PinFamily::kid);
    }
};

QTEST_MAIN(TestTemporaryRuleDialog)
#include "test_temporary_rule_dialog.moc"
