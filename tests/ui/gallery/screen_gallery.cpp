// Shows the screens before the main screen, one state after the other, on a family's store
// with the shipped English texts, and saves a picture of the window for each into the folder
// given as the first argument. For looking at them; not a test. Build the target
// "ui_screen_gallery" and run it under a display (xvfb-run will do).

#include "foundation/slow_digest.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "support/foundation/scoped_localisations.h"
#include "support/ui/auth_rig.h"
#include "support/ui/onboarding_rig.h"
#include "support/ui/screen_rig.h"
#include "ui/auth/auth_view.h"
#include "ui/onboarding/onboarding_child_card.h"
#include "ui/onboarding/onboarding_details_page.h"
#include "ui/onboarding/onboarding_kids_page.h"
#include "ui/onboarding/onboarding_view.h"
#include "ui/setup_device/setup_device_view.h"
#include "ui/setup_device/usage_type_carousel.h"
#include "ui/splash/desktop_post_login.h"
#include "ui/splash/desktop_splash_view.h"
#include "widgets/dialogs/quit_shortcut_dialog.h"
#include "widgets/dialogs/unlock_pin_dialog.h"
#include "widgets/fields/duration_field.h"
#include "widgets/input_field.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/navigator.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/pin/forgot_pin_view.h"
#include "widgets/pin/mobile_pin_verify_view.h"
#include "widgets/waiting/waiting_screen.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

using namespace zentavo;

namespace {

QString folder;

void pause(ScreenRig& rig, int ms = 400)
{
    for (int i = 0; i < ms / 20; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        rig.pins.clock().advance(20);
        QTest::qWait(5);
    }
}

// The shipped English texts.
testing::ScopedLocalisations::Rows englishRows()
{
    QFile file(QStringLiteral(":/localisations/en.json"));
    file.open(QIODevice::ReadOnly);
    testing::ScopedLocalisations::Rows rows;
    for (const QJsonValue& item : QJsonDocument::fromJson(file.readAll()).object().value("items").toArray()) {
        const QJsonArray row = item.toArray();
        rows.append({ row.at(0).toString(), row.at(1).toString(), row.at(2).toString() });
    }
    return rows;
}

void snap(ScreenRig& rig, const QString& name)
{
    pause(rig);
    rig.pins.window->window()->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// The sign-in screen, its sign-up side and the sign-up wizard's pages.
void snapSignInScreens()
{
    AuthRig auth;
    AuthView* view = auth.open();
    auth.loaded();
    snap(auth.screen, QStringLiteral("11_sign_in"));
    view->setPageState(AuthView::PageState::FORGOT_PASSWORD_REQUEST);
    snap(auth.screen, QStringLiteral("12_forgot_password"));
    view->setPageState(AuthView::PageState::SIGN_IN);
    view->setSignUpShown(true);
    snap(auth.screen, QStringLiteral("13_sign_up"));

    OnboardingRig wizard;
    wizard.store(
        OnboardingEntity(QStringLiteral("Ann"), QStringLiteral("Lee"), PinFamily::parentEmail, false));
    wizard.open();
    wizard.ready();
    int shot = 14;
    for (int step = 0; step < 7 && wizard.view(); ++step) {
        snap(wizard.screen,
            QStringLiteral("%1_onboarding_%2").arg(shot++).arg(valueName(wizard.view()->step())));
        if (wizard.view()->step() == OnboardingStep::KIDS) {
            auto* page = qobject_cast<OnboardingKidsPage*>(wizard.view()->currentPage());
            page->cards().first()->nameField()->setText(QStringLiteral("Mia"));
            page->cards().first()->tokenTimeField()->setTestValue(QStringLiteral("23:00"));
            snap(wizard.screen, QStringLiteral("%1_onboarding_KIDS_error").arg(shot++));
            page->cards().first()->tokenTimeField()->setTestValue(QStringLiteral("1:00"));
        }
        if (wizard.view()->step() == OnboardingStep::DETAILS)
            qobject_cast<OnboardingDetailsPage*>(wizard.view()->currentPage())
                ->nicknameField()
                ->setText(QStringLiteral("Ann"));
        wizard.view()->nextStep().then([](const Outcome<void>&) {});
        pause(wizard.screen, 200);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(folder);
    testing::ScopedLocalisations texts(englishRows());
    auto rig = std::make_unique<ScreenRig>();
    rig->pins.putFamily(false);
    rig->pins.holder().publishAccountId(PinFamily::account);
    rig->pins.hub.settle([&] { return rig->pins.hub.hub->streams().listOfUsers.currentValue().has_value(); });

    // The splash while it checks the sign-in.
    rig->pins.authServer.claims = { { "email", PinFamily::parentEmail } };
    rig->pins.signIn();
    rig->startDesktop(DesktopRouter::splashRoute);
    snap(*rig, QStringLiteral("01_splash"));

    // The registration of this PC.
    rig->navigator->pushNamedAndRemoveAll(
        DesktopRouter::setupDeviceRoute, QVariant::fromValue(rig->localDevice()));
    snap(*rig, QStringLiteral("02_setup_device"));
    auto* setup = qobject_cast<SetupDeviceView*>(rig->topPage());
    setup->pinField()->lineEdit()->setText(QStringLiteral("12"));
    setup->nameField()->lineEdit()->setText(QStringLiteral("iPad"));
    setup->onUsageTypeSelected(DeviceUsageType::MIXED);
    setup->carousel()->animateToPage(2);
    snap(*rig, QStringLiteral("03_setup_device_mixed"));

    // A child's PIN pad over the page, then locked.
    rig->navigator->pushNamedAndRemoveAll(DesktopRouter::selectUserRoute);
    auto* pad = new MobilePinVerifyView(
        MobilePinVerifyView::Params { .pins = { SlowDigest::hashNow(PinFamily::kidPin) },
            .currentAvatar = PinFamily::kidAvatar(),
            .avatar = PinFamily::kidAvatar() },
        rig->pins.services.get());
    WidgetExtension::openPopup(rig->navigator, pad);
    pad->enterDigit(1);
    pad->enterDigit(2);
    snap(*rig, QStringLiteral("04_pin_pad"));
    for (int i = 0; i < 4; ++i) {
        for (const QChar c : QStringLiteral("0000"))
            pad->enterDigit(c.digitValue());
        pad->ok();
        while (pad->isBusy())
            QCoreApplication::processEvents();
    }
    snap(*rig, QStringLiteral("05_pin_pad_locked"));
    BlurredPopup::close(pad);

    // A parent's pad in create mode, embedded in a page.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("gallery_page"));
    page->setAutoFillBackground(true);
    page->resize(rig->pins.window->window()->size());
    auto* embedded = new MobilePinVerifyView(
        MobilePinVerifyView::Params { .viewType = PinViewType::EMBEDDED }, rig->pins.services.get(), page);
    embedded->setGeometry(440, 80, 400, 640);
    rig->navigator->addWidget(page);
    rig->navigator->setCurrentWidget(page);
    embedded->enterDigit(4);
    snap(*rig, QStringLiteral("06_pin_create_embedded"));
    rig->navigator->removeWidget(page);
    delete page;

    // The forgot-PIN view in a popup, after a code was sent.
    rig->pins.preferences()
        .setForgotPinEmailSentTimes(PinFamily::parentEmail, rig->pins.time().dateTimeNow(), "ABCD")
        .then([](bool) {});
    pause(*rig, 200);
    auto* forgot = new ForgotPinView(PinFamily::parentEmail, PinViewType::POPUP, rig->pins.services.get());
    forgot->setAttribute(Qt::WA_StyledBackground);
    forgot->setObjectName(QStringLiteral("gallery_forgot"));
    forgot->setStyleSheet(QStringLiteral("#gallery_forgot { background: white; border-radius: 16px; }"));
    forgot->setContentsMargins(20, 16, 20, 20);
    forgot->setFixedWidth(380);
    WidgetExtension::openPopup(rig->navigator, forgot);
    snap(*rig, QStringLiteral("07_forgot_pin"));
    BlurredPopup::close(forgot);

    // The unlock-PIN dialog after a wrong PIN, and the quit-code dialog.
    rig->pins.selectChildOnPc();
    auto* unlock = new UnlockPinDialog(rig->pins.services.get());
    WidgetExtension::openPopup(rig->navigator, unlock);
    unlock->field()->lineEdit()->setText(QStringLiteral("1111"));
    unlock->validatePinCode().then([](bool) {});
    pause(*rig, 12'000);
    snap(*rig, QStringLiteral("08_unlock_pin"));
    BlurredPopup::close(unlock);
    auto* quit = new QuitShortcutDialog(rig->pins.services.get());
    WidgetExtension::openPopup(rig->navigator, quit);
    snap(*rig, QStringLiteral("09_quit_code"));
    BlurredPopup::close(quit);

    // The waiting screen after six taps.
    auto* waiting = new WaitingScreen(QStringLiteral("ChildDashboard"),
        { WaitingScreen::AwaitedValue { QStringLiteral("Account"), true },
            WaitingScreen::AwaitedValue { QStringLiteral("Avatar"), false } },
        DesktopBackgroundType::GRADIENT, rig->pins.services.get());
    rig->navigator->addWidget(waiting);
    rig->navigator->setCurrentWidget(waiting);
    for (int i = 0; i < 6; ++i)
        waiting->tap();
    snap(*rig, QStringLiteral("10_waiting_screen"));
    rig.reset();
    snapSignInScreens();
    return 0;
}
