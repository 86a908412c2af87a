/*
 * Opens AccessPassUserDialog in a popup at a fixed time of 16:20 UTC and checks what it
 * preselects, refuses, stores and logs. init builds a fresh ModeRulesRig before each test and each
 * data row, and cleanup drops it, so no rule, log entry or toast carries over. The tests go
 * through open, change the dialog by clicks or setters, and call submit. As the writes finish
 * later, results are read after settle has seen the dialog close or the rules change.
 */
#include "foundation/time_service.h"
#include "services/temporary_rule_names.h"
#include "support/ui/mode_rules_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/mode_rules/access_pass_user_dialog.h"
#include "widgets/fields/multi_dropdown_field.h"
#include "widgets/overlay/widget_extension.h"

#include <QTest>
#include <QTimeZone>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {

// 16:20 on 3 March 2026, in UTC.
const qint64 afternoon = QDateTime(QDate(2026, 3, 3), QTime(16, 20), QTimeZone::utc()).toMSecsSinceEpoch();

// Builds an all-modes pass for the child on all devices, in which the multiplier alone varies. The
// remaining fields come from ModeRule::instance.
ModeRule passWith(double multiplier)
{
    ModeRule::Fields fields = ModeRule::instance().fields();
    fields.name = TemporaryRuleNames::accessPass;
    fields.modes = { ModeRule::all };
    fields.avatars = { PinFamily::kid };
    fields.devices = { ModeRule::all };
    fields.multiplier = multiplier;
    return ModeRule(fields);
}

} // namespace

// The access-pass dialog where it differs from the block dialog: the pass kind, the time of day
// it ends, all modes offered, and its texts.
class TestAccessPassUserDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<ModeRulesRig> rig_;

    // Reaches through rig_, so it works just between init and cleanup.
    WidgetTestWindow& window() { return *rig_->screen.pins.window; }

    // Sessions are set before the dialog is built, as it may read them while loading. modeField
    // stays null until the modes have arrived, so waiting for it gives the tests a filled dialog.
    // A failure ends the run with qFatal, because QVERIFY returns without a value and does not
    // suit a function that must return a pointer.
    AccessPassUserDialog* open(std::optional<ModeRule> rule = std::nullopt)
    {
        rig_->setTodaysSessions({});
        rig_->screen.show(new QWidget, 1000);
        auto* dialog = new AccessPassUserDialog(*rig_->services, PinFamily::kidAvatar(), std::move(rule));
        // The popup's result is ignored; the tests judge by the stored rules, the log and the
        // toasts.
        WidgetExtension::showInPopup(window().page(), dialog).then([](std::optional<QVariant>) {});
        WidgetTestWindow::settle();
        if (!rig_->settle([dialog] { return dialog->modeField() != nullptr; }))
            qFatal("the access-pass dialog did not get its modes");
        return dialog;
    }
    void submit() { WidgetTestWindow::click(window().find(QStringLiteral("tid_dialog_submit"))); }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<ModeRulesRig>(afternoon);
        rig_->screen.pinEnglish();
    }
    void cleanup() { rig_.reset(); }

    void theKindFollowsTheExistingPass_data()
    {
        QTest::addColumn<double>("multiplier");
        QTest::addColumn<int>("kind");
        QTest::newRow("free") << 0.0 << int(AccessType::FREE_PASS);
        QTest::newRow("half price") << 0.5 << int(AccessType::DISCOUNT_50_PERCENT_PASS);
        QTest::newRow("normal price") << 1.0 << int(AccessType::ACCESS_PASS);
        // A multiplier of 0.25 matches none of the three kinds, and the dialog then falls back to
        // the free pass.
        QTest::newRow("anything else") << 0.25 << int(AccessType::FREE_PASS);
    }
    void theKindFollowsTheExistingPass()
    {
        // The rule is handed over directly and never stored, since the kind is read from its
        // multiplier when the dialog opens.
        QFETCH(double, multiplier);
        QFETCH(int, kind);
        QCOMPARE(int(open(passWith(multiplier))->accessType()), kind);
    }

    void aNewPassOverAllModesIsStoredAndLogged()
    {
        AccessPassUserDialog* dialog = open();
        // A new pass starts as a free pass of 30 minutes over all modes. The custom time is preset
        // to the present time, 16:20, so this test can submit without touching a field.
        QCOMPARE(dialog->accessType(), AccessType::FREE_PASS);
        QCOMPARE(dialog->duration(), TemporaryRuleDialog::thirtyMinutes);
        QCOMPARE(dialog->customTime(), QTime(16, 20));
        QVERIFY(window().find(QStringLiteral("access_pass_user_dialog::access_type")));
        submit();
        // The dialog disappearing from the window is the sign that the writes are done; the stored
        // rules and the log are read after that.
        QVERIFY(rig_->settle([this] { return !window().find(QStringLiteral("AccessPassUserDialog")); }));
        const QList<ModeRule> rules = rig_->storedRules();
        QCOMPARE(rules.size(), qsizetype(1));
        QCOMPARE(rules.first().modes(), QStringList { ModeRule::all });
        QCOMPARE(rules.first().multiplier(), 0.0);
        // 16:20 plus 30 * 60'000 ms is 16:50, which the log text below shows as 4:50pm.
        QCOMPARE(rules.first().ttl()->toMillisecondsSinceEpoch(), afternoon + 30 * 60'000);
        // With true, logged puts the user in front of each text, so this also checks whose log the
        // entry went to.
        QCOMPARE(rig_->logged(true),
            QStringList { PinFamily::kidUser
                + QStringLiteral(
                    ": Access pass [Free pass] for all modes for Sam has been granted until 4:50pm") });
        QCOMPARE(rig_->screen.toasts.shown, QStringList { QStringLiteral("SUCCESS Sam got an access pass") });
    }

    void replacingAPassLogsTheRevokedModes()
    {
        ModeRule old = passWith(0.5);
        // Narrowing the pass to one mode makes the log name it; a pass over all modes is worded
        // differently.
        old = old.copyWith(ModeRule::Changes { .modes = QStringList { ModeRulesRig::video } });
        rig_->putRule(QStringLiteral("r-pass"), old);
        // The dialog gets the rule as read back from the store under r-pass, because it has to
        // remove exactly that stored rule later.
        AccessPassUserDialog* dialog = open(rig_->stored(QStringLiteral("r-pass")));
        QCOMPARE(dialog->accessType(), AccessType::DISCOUNT_50_PERCENT_PASS);
        submit();
        QVERIFY(rig_->settle([this] { return !rig_->stored(QStringLiteral("r-pass")); }));
        // The removal of the old pass and the two log entries are waited for separately. contains
        // is used below, so the entries may come in either order.
        QVERIFY(rig_->settle([this] { return rig_->logged().size() == 2; }));
        QVERIFY(
            rig_->logged().contains(QStringLiteral("Access pass for modes Video for Sam has been revoked")));
        QVERIFY(rig_->logged().contains(QStringLiteral(
            "Access pass [Half-price pass] for modes Video for Sam has been granted until 4:50pm")));
        // The new pass keeps the half price of the one it replaces.
        QCOMPARE(rig_->storedRules().first().multiplier(), 0.5);
    }

    void modesNotLinkedToTheChildAreOffered()
    {
        AccessPassUserDialog* dialog = open();
        QStringList offered;
        for (const Profile& mode : *dialog->offered())
            offered.append(mode.displayName());
        // With no sessions today the modes come in order of name. The block dialog offers the same
        // child just Games and School; here Reading and Video are offered too.
        QCOMPARE(offered, (QStringList { "Games", "Reading", "School", "Video" }));
        QVERIFY(window().window()->findChild<QWidget*>(QStringLiteral("global::mode")));
    }

    void anEmptySelectionAndAnEarlierTimeAreRefused()
    {
        AccessPassUserDialog* dialog = open();
        // An empty selection is refused before anything is written, and the dialog stays open for
        // the next attempt.
        dialog->setSelection({});
        submit();
        QCOMPARE(dialog->modeError().value_or(QString()), QStringLiteral("Please choose at least one mode"));
        dialog->setSelection({ TemporaryRuleDialog::allModes() });
        WidgetTestWindow::click(window().find(QStringLiteral("block_dialog_custom")));
        QVERIFY(window().find(QStringLiteral("block_dialog_custom_field")));
        // 16:00 is 20 minutes before the rig's present time, and an end on the same day must lie
        // ahead.
        dialog->setCustomTime(QTime(16, 0));
        submit();
        QCOMPARE(
            dialog->customError().value_or(QString()), QStringLiteral("Please choose a time later than now"));
        // Checked after both refusals, so neither of them may have left a rule or a log entry.
        QVERIFY(rig_->storedRules().isEmpty());
        QVERIFY(rig_->logged().isEmpty());
        // 17:45 is later than 16:20, so the same dialog now goes through. This also shows that the
        // earlier errors do not block a later submit.
        dialog->setCustomTime(QTime(17, 45));
        submit();
        QVERIFY(rig_->settle([this] { return rig_->storedRules().size() == 1; }));
        QCOMPARE(rig_->storedRules().first().ttl()->toMillisecondsSinceEpoch(),
            QDateTime(QDate(2026, 3, 3), QTime(17, 45), QTimeZone::utc()).toMSecsSinceEpoch());
    }
};

QTEST_MAIN(TestAccessPassUserDialog)
#include "test_access_pass_user_dialog.moc"
