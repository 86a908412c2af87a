#include "app/app_startup.h"
#include "backend/embedded_default.h"
#include "cloud/firebase_auth.h"
#include "cloud/firebase_auth_provider_impl.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "widgets/navigation/desktop_router.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace zentavo;

namespace {

// The sign-in page with the notice, once the sign-out that follows the refusal (it clears the
// family's ids this PC kept) has run its course.
bool settlesOnTheNotice(ProgramRig& rig)
{
    const auto onNotice = [&rig] {
        return rig.route() == DesktopRouter::authRoute && rig.find(QStringLiteral("sign_in_revoked_notice"))
            && !rig.find(QStringLiteral("blurred_popup"));
    };
    if (!rig.waitFor(onNotice))
        return false;
    rig.wait(1'500);
    return rig.waitFor(onNotice);
}

} // namespace

// A family PC whose sign-in the sign-in service stops accepting (a parent set a new password
// elsewhere): the PC says why and stays locked on the sign-in page until a parent signs in.
class TestRevokedSignIn : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The PC learns of the refusal while it runs (a backend call renews its token): the errors
    // of the refused sign-in come in a burst, and the sign-in page must stay as the parent
    // found it, with what they typed.
    void theAddressTypedAfterARefusalWhileRunningStays()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToChildDashboard(rig));
        rig.clock().advance(5'000);
        QVERIFY(rig.replacePassword(ProgramRoads::email, QStringLiteral("a-new-secret-42")));
        rig.startup()->cloud()->auth().auth()->getIdTokenResult(true).then([](const auto&) {});
        QVERIFY(rig.waitFor([&] {
            return rig.route() == DesktopRouter::authRoute
                && rig.find(QStringLiteral("sign_in_revoked_notice"));
        }));
        QVERIFY(rig.type(QStringLiteral("page_login::hint_email_text"), ProgramRoads::email));
        rig.wait(3'000);
        QWidget* field = rig.find(QStringLiteral("page_login::hint_email_text"));
        auto* edit = field ? field->findChild<QLineEdit*>() : nullptr;
        QVERIFY(edit);
        QCOMPARE(edit->text(), ProgramRoads::email);
        QVERIFY(
            rig.type(QStringLiteral("page_login::hint_password_text"), QStringLiteral("a-new-secret-42")));
        QVERIFY(rig.click(QStringLiteral("mobile_tutorial::sign_in")));
        QVERIFY(rig.waitFor([&] { return rig.route() != DesktopRouter::authRoute; }));
    }

    void aRevokedSignInKeepsThePcLockedUntilAParentSignsIn()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToChildDashboard(rig));
        // Tokens of the revoking second itself still hold.
        rig.clock().advance(5'000);
        QVERIFY(rig.replacePassword(ProgramRoads::email, QStringLiteral("a-new-secret-42")));

        // The program learns it at its next renewal: here the start after a restart.
        QVERIFY(rig.restart());
        QVERIFY(settlesOnTheNotice(rig));
        QVERIFY(rig.waitFor([&] { return rig.screenLocked(); }));

        // Still so after another restart.
        QVERIFY(rig.restart());
        QVERIFY(settlesOnTheNotice(rig));
        QVERIFY(rig.waitFor([&] { return rig.screenLocked(); }));

        // A parent signs in with the new password: the notice goes and the PC carries on
        // (the post-login screen asks who is next).
        QVERIFY2(rig.type(QStringLiteral("page_login::hint_email_text"), ProgramRoads::email),
            qPrintable(rig.visibleTestIds().join(QLatin1Char(' '))));
        QVERIFY(
            rig.type(QStringLiteral("page_login::hint_password_text"), QStringLiteral("a-new-secret-42")));
        QVERIFY(rig.click(QStringLiteral("mobile_tutorial::sign_in")));
        QVERIFY(rig.waitFor([&] { return rig.route() != DesktopRouter::authRoute; }));
        QVERIFY(!rig.find(QStringLiteral("sign_in_revoked_notice")));
    }
};

QTEST_MAIN(TestRevokedSignIn)
#include "test_revoked_sign_in.moc"
