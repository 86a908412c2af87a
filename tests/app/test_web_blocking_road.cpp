/*
 * Follows one blocked domain along its whole way: typed in the parent's mode editor, stored in the
 * family's starter mode, and handed to the host once the child's session runs. The parent's half
 * ends with a wait on the stored document, and only then does the test change to the child. The
 * host is a fake that records its calls, so the last step searches that record.
 */
#include "foundation/loc_key.h"
#include "hub/global_data_holder.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "ui/modes/mobile_mode_view.h"
#include "widgets/layout/material_tab_bar.h"
#include "widgets/layout/material_tabs_new.h"

#include <QTest>

using namespace zentavo;

namespace {

// The family's starter mode as stored.
std::optional<DocumentMap> starterMode(ProgramRig& rig)
{
    const QString account
        = rig.services().get<GlobalDataHolder>().accountId().currentValue().value_or(QString());
    // Read afresh from the store at each call, so a waiting caller sees the document as it is at
    // that moment.
    return rig.document(QStringLiteral("accounts/") + account + QStringLiteral("/profiles/starter-mode"));
}

} // namespace

// A new family's parent blocks a site on the family's PC: the starter mode's web tab is there
// from the first day, and a domain added in it is stored with the mode's blocking choice.
class TestWebBlockingRoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aNewFamilysParentBlocksASite()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToParentHome(rig));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("drawer_mobile::tid_modes_manage")));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("tid_mode_Free time_name")));
        // The cast gives null for a control of another class as well as for none, and the next
        // line stops on either.
        auto* view = qobject_cast<MobileModeView*>(rig.waitForControl(QStringLiteral("MobileModeView")));
        QVERIFY(view);
        // The view can be there before its tabs are, so using them at once could go through null.
        QVERIFY(rig.waitFor([view] { return view->tabs() != nullptr; }));
        // The tab is found by its translated title, so neither the tab order nor the language is
        // fixed here. indexOf gives -1 when there is no such title.
        const int web = static_cast<int>(view->tabTitles().indexOf(
            LocKey(QStringLiteral("mode_web"), QStringLiteral("tab_title")).text()));
        QVERIFY2(web >= 0, qPrintable(view->tabTitles().join(QStringLiteral(", "))));
        MaterialTabBar* bar = view->tabs()->tabBar();
        // Clicks the middle of the tab's rectangle, in the bar's own coordinates.
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(web).center());
        QVERIFY(rig.waitForControl(QStringLiteral("MobileModeWebTab")));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("tid_web_manage_mode_RESTRICT_SOME_WEBSITES")));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("tid_manage_blocked_domains")));
        QVERIFY(rig.type(QStringLiteral("tid_web_domain_input"), QStringLiteral("games.example.com")));
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("tid_apply_web_domains")));
        // Choice and domains are compared within one read, and the whole list must match, so a
        // second stored domain would fail too.
        QVERIFY(rig.waitFor([&rig] {
            const std::optional<DocumentMap> mode = starterMode(rig);
            return mode
                && mode->value(QStringLiteral("webManageMode")).toText()
                == QLatin1String("RESTRICT_SOME_WEBSITES")
                && mode->value(QStringLiteral("webBlockedDomains")).toList()
                == DocumentList { DocumentValue(QStringLiteral("games.example.com")) };
        }));
        // The child's session on this PC hands the domain to the host's web rules.
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("manage_mode_close")));
        // The program stays open; the same PC now goes from the parent to the child.
        QVERIFY(ProgramRoads::clickOrTell(rig, QStringLiteral("global::change_user")));
        QVERIFY(
            ProgramRoads::clickOrTell(rig, QStringLiteral("tid_user_") + ProgramRoads::childAvatarId(rig)));
        // The full id depends on the child's modes, so the first one with the prefix is taken.
        const QString mode = rig.testIdStartingWith(QStringLiteral("tid_select_mode_"));
        QVERIFY(!mode.isEmpty());
        QVERIFY(ProgramRoads::clickOrTell(rig, mode));
        // The rules reach the host some time after the mode is chosen, so this wait is given 60 s.
        QVERIFY(rig.waitFor(
            [&rig] {
                // The whole record is searched, because web rules may be sent several times and an
                // earlier call may lack the domain.
                for (const FakeNativeHost::RecordedCall& call : rig.host().calls()) {
                    // Other blocked domains in the same call do not matter, as the list only has
                    // to contain this one.
                    if (call.method == QLatin1String("setWebRules")
                        && call.argument.toMap()
                               .value(QStringLiteral("blockedDomains"))
                               .toList()
                               .contains(DocumentValue(QStringLiteral("games.example.com"))))
                        return true;
                }
                return false;
            },
            60'000));
    }
};

QTEST_MAIN(TestWebBlockingRoad)
#include "test_web_blocking_road.moc"
