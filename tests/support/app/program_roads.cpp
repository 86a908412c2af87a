#include "support/app/program_roads.h"

#include "app/app_startup.h"
#include "backend/embedded_default.h"
#include "backend/identity_registry.h"
#include "backend/local_backend.h"
#include "backend/outbox.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/query_snapshot.h"
#include "services/auth_service.h"
#include "support/app/program_rig.h"
#include "support/foundation/finish_task.h"
#include "ui/onboarding/onboarding_view.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/web_router.h"

#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QtGlobal>

namespace zentavo {

namespace {

const QString nextButton = QStringLiteral("page_login::next_button");

bool onRoute(ProgramRig& rig, const QString& route)
{
    if (rig.waitFor([&] { return rig.route() == route; }))
        return true;
    qWarning("Not on %s but on %s; shown: %s", qPrintable(route), qPrintable(rig.route()),
        qPrintable(rig.visibleTestIds().join(QLatin1Char(' '))));
    return false;
}

// Presses the wizard's "next" and waits until it shows the following step (or has left).
bool nextStep(ProgramRig& rig)
{
    const QPointer<OnboardingView> view
        = qobject_cast<OnboardingView*>(rig.find(QStringLiteral("OnboardingView")));
    if (!view) {
        qWarning("No sign-up wizard on %s", qPrintable(rig.route()));
        return false;
    }
    const OnboardingStep before = view->step();
    if (!rig.click(nextButton))
        return false;
    if (rig.waitFor([&] { return !view || !view->isVisible() || view->step() != before; }))
        return true;
    qWarning(
        "The wizard stayed on its step; shown: %s", qPrintable(rig.visibleTestIds().join(QLatin1Char(' '))));
    return false;
}

} // namespace

bool ProgramRoads::signUpByEmail(ProgramRig& rig, const QString& address)
{
    if (!onRoute(rig, DesktopRouter::authRoute) || !rig.click(QStringLiteral("tid_switch_to_sign_up"))
        || !rig.type(QStringLiteral("page_login::hint_email_text"), address)
        || !rig.click(QStringLiteral("mobile_tutorial::account_sign_up")))
        return false;
    // The backend sets a new account's claims a moment after making it, and the program reads
    // them again after a pause: the clock moves on by that pause instead of the test waiting.
    if (!rig.waitFor([&rig] { return rig.route() == DesktopRouter::onboardingRoute; }, 300))
        rig.fastForward(AuthService::claimRetryMs);
    return onRoute(rig, DesktopRouter::onboardingRoute);
}

bool ProgramRoads::finishWizardWithOneChild(ProgramRig& rig, const QString& name)
{
    return wizardWithOneChild(rig, name, DesktopRouter::setupDeviceRoute);
}

bool ProgramRoads::wizardWithOneChild(ProgramRig& rig, const QString& name, const QString& after)
{
    if (!onRoute(rig, DesktopRouter::onboardingRoute))
        return false;
    // The parent's names, then the children.
    if (!nextStep(rig) || !rig.type(QStringLiteral("page_login::your_name_suggestion"), QStringLiteral("Ann"))
        || !rig.type(QStringLiteral("page_login::your_surname_suggestion"), QStringLiteral("Lee"))
        || !nextStep(rig) || !nextStep(rig))
        return false;
    if (rig.testIdStartingWith(QStringLiteral("child_name_"), 0).isEmpty()
        && !rig.click(QStringLiteral("page_login::add_child_btn")))
        return false;
    const QString nameField = rig.testIdStartingWith(QStringLiteral("child_name_"));
    if (nameField.isEmpty() || !rig.type(nameField, name) || !nextStep(rig))
        return false;
    // The child's activities as offered, the testimonials and the comparison.
    return nextStep(rig) && nextStep(rig) && nextStep(rig) && onRoute(rig, after);
}

bool ProgramRoads::staffOnTheWeb(ProgramRig& rig, const QString& address)
{
    // The web build's wizard ends on the page that offers the desktop program.
    if (!signUpByEmail(rig, address) || !wizardWithOneChild(rig, childName, WebRouter::onboardingFinishRoute))
        return false;
    // The role comes with the next token: the program signs in again at its next start.
    if (!rig.makeStaff(address) || !rig.restart())
        return false;
    return onRoute(rig, QStringLiteral("/accounts"));
}

bool ProgramRoads::openWebAddress(ProgramRig& rig, const QString& route)
{
    auto* line = qobject_cast<QLineEdit*>(rig.waitForControl(QStringLiteral("tid_web_address")));
    if (!line || !rig.click(QStringLiteral("tid_web_address")))
        return false;
    line->selectAll();
    // An address as a browser holds it; only its route counts here.
    QTest::keyClicks(line, QStringLiteral("http://localhost") + route);
    QTest::keyClick(line, Qt::Key_Return);
    return onRoute(rig, route);
}

bool ProgramRoads::setUpThisPc(ProgramRig& rig)
{
    return onRoute(rig, DesktopRouter::setupDeviceRoute)
        && rig.type(QStringLiteral("page_device_view::device_quit_pin"), unlockPin)
        && rig.click(QStringLiteral("global::continue")) && onRoute(rig, DesktopRouter::selectUserRoute);
}

bool ProgramRoads::chooseChild(ProgramRig& rig, const QString& name)
{
    const QString avatarId = childAvatarId(rig, name);
    QString mode;
    return onRoute(rig, DesktopRouter::selectUserRoute) && !avatarId.isEmpty()
        && rig.click(QStringLiteral("tid_user_") + avatarId)
        && !(mode = rig.testIdStartingWith(QStringLiteral("tid_select_mode_"))).isEmpty() && rig.click(mode)
        && onRoute(rig, DesktopRouter::mainRoute);
}

bool ProgramRoads::newFamilyToChildDashboard(ProgramRig& rig)
{
    return signUpByEmail(rig) && finishWizardWithOneChild(rig) && setUpThisPc(rig) && chooseChild(rig);
}

bool ProgramRoads::blockChildFromHomeCard(ProgramRig& rig, const QString& name)
{
    // The dashboard's tour stands over the page on a first visit: step through it.
    rig.waitForControl(QStringLiteral("dashboard_coach_mark"), 5'000);
    for (int step = 0; step < 10 && rig.find(QStringLiteral("dashboard_coach_mark")); ++step) {
        rig.click(QStringLiteral("tid_coach_mark_next"), 2'000);
        rig.wait(500);
    }
    // The card's menu button lies over its three-dot icon and takes the click: waiting for the
    // icon itself to be reachable would only wait out the whole time.
    static_cast<void>(rig.click(QStringLiteral("tid_avatar_setting_icon_") + name, 500));
    return rig.click(QStringLiteral("app_constants::pagetitle_block_user"))
        && rig.waitForControl(QStringLiteral("BlockUserDialog"))
        && rig.click(QStringLiteral("block_dialog_30_min")) && rig.click(QStringLiteral("tid_dialog_submit"))
        && rig.waitFor([&rig] { return !rig.find(QStringLiteral("BlockUserDialog")); });
}

QString ProgramRoads::mailedCode(ProgramRig& rig, const QString& address)
{
    static const QRegularExpression code(QStringLiteral(R"(\b(\d{4,8})\b)"));
    const std::optional<Outbox::Mail> mail = rig.outbox().latestTo(address);
    if (!mail)
        return {};
    const QRegularExpressionMatch found = code.match(mail->subject + QLatin1Char(' ') + mail->text);
    return found.hasMatch() ? found.captured(1) : QString();
}

namespace {

// Taps the PIN on the pad's keys, then its OK key when it has one.
bool tapPin(ProgramRig& rig, const QString& pin)
{
    for (const QChar digit : pin) {
        if (!rig.click(QStringLiteral("tid_pin_btn_") + digit))
            return false;
    }
    rig.wait(200);
    if (QWidget* ok = rig.find(QStringLiteral("tid_pin_btn_ok")); ok && ok->isEnabled())
        rig.click(QStringLiteral("tid_pin_btn_ok"), 1000);
    rig.wait(300);
    return true;
}

} // namespace

bool ProgramRoads::chooseParent(ProgramRig& rig)
{
    if (!onRoute(rig, DesktopRouter::selectUserRoute))
        return false;
    // The parent's row: the user row that is not the child's (behind "other" where children
    // use the PC).
    const QString childRow = QStringLiteral("tid_user_") + childAvatarId(rig);
    const auto parentRow = [&rig, &childRow] {
        for (const QString& id : rig.visibleTestIds())
            if (id.startsWith(QLatin1String("tid_user_av")) && id != childRow)
                return id;
        return QString();
    };
    if (!rig.waitForControl(childRow))
        return false;
    if (parentRow().isEmpty() && !rig.click(QStringLiteral("tid_user_other")))
        return false;
    if (!rig.click(parentRow()))
        return false;
    // A parent without a PIN yet comes in at once; one who must prove it first is mailed a
    // code and sets a PIN.
    const QString sendCode = QStringLiteral("mobile_pin_verify::send_verification_code");
    rig.waitFor([&] { return rig.route() == DesktopRouter::mainRoute || rig.find(sendCode); });
    if (rig.route() != DesktopRouter::mainRoute) {
        QString code;
        if (!rig.click(sendCode) || !rig.waitFor([&] { return !(code = mailedCode(rig)).isEmpty(); })
            || !rig.type(QStringLiteral("mobile_pin_verify::enter_verification_code"), code)
            || !rig.click(QStringLiteral("mobile_pin_verify::verify_code"))
            || !rig.waitForControl(QStringLiteral("tid_pin_btn_1")) || !tapPin(rig, parentPin)
            || !tapPin(rig, parentPin))
            return false;
    }
    return onRoute(rig, DesktopRouter::mainRoute);
}

bool ProgramRoads::finishCoachTour(ProgramRig& rig)
{
    const QString mark = QStringLiteral("dashboard_coach_mark");
    const QString next = QStringLiteral("tid_coach_mark_next");
    rig.waitForControl(next, 2000);
    for (int step = 0; step < 20 && rig.find(next); ++step) {
        if (!rig.click(next))
            return false;
        rig.wait(200);
    }
    if (rig.waitFor([&] { return !rig.find(mark); }, 3000))
        return true;
    qWarning("The coach tour did not end");
    return false;
}

bool ProgramRoads::newFamilyToParentHome(ProgramRig& rig)
{
    return signUpByEmail(rig) && finishWizardWithOneChild(rig) && setUpThisPc(rig) && chooseParent(rig)
        && finishCoachTour(rig);
}

QString ProgramRoads::completeFirstActivity(ProgramRig& rig, int times)
{
    const QString prefix = QStringLiteral("tid_complete_");
    QString button;
    // A card whose checklist is not ticked opens its preview instead: take a plain one.
    for (int attempt = 0; attempt < 50 && button.isEmpty(); ++attempt) {
        for (const QString& id : rig.visibleTestIds()) {
            if (id.startsWith(prefix) && !id.startsWith(QStringLiteral("tid_complete_checklist_"))
                && id != QStringLiteral("tid_complete_with_selected_bonuses")) {
                button = id;
                break;
            }
        }
        if (button.isEmpty())
            rig.wait(200);
    }
    if (button.isEmpty() || !rig.click(button))
        return {};
    if (!rig.waitForControl(QStringLiteral("ChooseBonusesView")))
        return {};
    for (int i = 1; i < times; ++i) {
        if (!rig.click(QStringLiteral("tid_arrow_up")))
            return {};
    }
    if (!rig.click(QStringLiteral("tid_complete_with_selected_bonuses")))
        return {};
    if (!rig.waitFor([&rig] { return !rig.find(QStringLiteral("ChooseBonusesView")); }))
        return {};
    return button.mid(prefix.size());
}

QString ProgramRoads::childAvatarId(ProgramRig& rig, const QString& name, const QString& address)
{
    return avatarWhere(rig, address,
        [&name](const DocumentMap& avatar) { return avatar.value(QStringLiteral("name")).toText() == name; });
}

QString ProgramRoads::parentAvatarId(ProgramRig& rig, const QString& address)
{
    return avatarWhere(rig, address, [](const DocumentMap& avatar) {
        return avatar.value(QStringLiteral("userType")).toText() == QLatin1String("ACCOUNT_MANAGER");
    });
}

QString ProgramRoads::avatarWhere(
    ProgramRig& rig, const QString& address, const std::function<bool(const DocumentMap&)>& matches)
{
    const std::optional<Identity> identity = rig.startup()->cloud()->backend().identities().byEmail(address);
    if (!identity)
        return {};
    const std::optional<DocumentMap> user = rig.document(QStringLiteral("users/") + identity->uid);
    if (!user)
        return {};
    for (const QString& account : user->value(QStringLiteral("accountsMap")).toMap().keys()) {
        const Outcome<QuerySnapshot> avatars
            = finish(rig.store()
                         ->collection(QStringLiteral("accounts/") + account + QStringLiteral("/avatars"))
                         .get());
        if (!avatars.ok())
            continue;
        for (const DocumentSnapshot& avatar : avatars.value().documents()) {
            if (matches(avatar.data()))
                return avatar.id();
        }
    }
    return {};
}

} // namespace zentavo
