// Shows the screens before the main screen, one state after the other, on a family's store
// with the shipped English texts, and saves a picture of the window for each into the folder
// given as the first argument. For looking at them; not a test. Build the target
// "ui_screen_gallery" and run it under a display (xvfb-run will do).

#include "foundation/slow_digest.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "model/activity.h"
#include "model/desktop_data.h"
#include "model/goal.h"
#include "model/session.h"
#include "model/unlocked_goal.h"
#include "model/user.h"
#include "support/foundation/scoped_localisations.h"
#include "support/ui/parent_home_rig.h"
#include "support/ui/screen_rig.h"
#include "ui/child_dashboard/child_goals_screen_mobile_web.h"
#include "ui/child_details/mobile_avatar_sessions_overlay.h"
#include "ui/parent_home/mobile_parent_home.h"
#include "ui/setup_device/setup_device_view.h"
#include "ui/setup_device/usage_type_carousel.h"
#include "ui/splash/desktop_post_login.h"
#include "ui/splash/desktop_splash_view.h"
#include "widgets/dialogs/quit_shortcut_dialog.h"
#include "widgets/dialogs/unlock_pin_dialog.h"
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
#include <QVBoxLayout>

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

// A child, an activity and goals waiting, an offline PC and a parent without a PIN.
void seedParentConsole(ParentHomeRig& home)
{
    const qint64 now = PinServicesRig::defaultNowMs;
    HubStreams& streams = home.services->hub.streams();
    Avatar::Fields mia;
    mia.userType = UserType::CHILD;
    mia.name = QStringLiteral("Mia");
    mia.userId = QStringLiteral("u-mia");
    home.putInAccount(QStringLiteral("avatars/mia"), Avatar(QStringLiteral("mia"), mia).forRequest());
    Device::Fields den;
    den.platform = QStringLiteral("win32");
    den.enableTimeTracking = true;
    den.accountIds = { PinFamily::account };
    den.desktopData = DesktopData(Timestamp::fromMillisecondsSinceEpoch(now - 3'600'000));
    den.lastSignedAccountId = PinFamily::account;
    home.pins.hub.put(QStringLiteral("devices/den"),
        Device(QStringLiteral("den"), QStringLiteral("Den laptop"), den).forRequest());
    const auto activity = [&home, now](const QString& id, const QString& name, ActivityStatusEnum status) {
        ActivityInstance::Fields instance;
        instance.name = name;
        Activity::Fields fields;
        fields.instance = ActivityInstance(instance);
        fields.status = status;
        fields.belongSmartIds = { Avatar::getSmartId(PinFamily::kid) };
        fields.avatarMap = DocumentMap { { Avatar::getSmartId(PinFamily::kid), QStringLiteral("Sam") } };
        fields.initialAvatarMap = fields.avatarMap;
        fields.createdAt = Timestamp::fromMillisecondsSinceEpoch(now - 7'200'000);
        home.putInAccount(QStringLiteral("activities/") + id, Activity(id, fields).forRequest());
    };
    activity(QStringLiteral("read"), QStringLiteral("Read a chapter"), ActivityStatusEnum::approval_required);
    activity(QStringLiteral("tidy"), QStringLiteral("Tidy the room"), ActivityStatusEnum::approval_required);
    activity(QStringLiteral("dish"), QStringLiteral("Dishes"), ActivityStatusEnum::due);
    for (int i = 0; i < 3; ++i) {
        Session::Fields session;
        session.avatarId = PinFamily::kid;
        session.deviceId = PinFamily::pc;
        session.profileId = PinFamily::mode;
        session.createdAt = Timestamp::fromMillisecondsSinceEpoch(now - (i * 30 + 5) * 3'600'000LL);
        session.updatedAt = Timestamp::fromMillisecondsSinceEpoch(now - (i * 30 + 4) * 3'600'000LL);
        session.finished = true;
        session.secondsOnPoints = 1200;
        session.secondsOnline = 2400;
        home.putInAccount(QStringLiteral("sessions/s") + QString::number(i),
            Session(QStringLiteral("s") + QString::number(i), session).forRequest());
    }
    home.pins.hub.pump();
    User::Fields parent = streams.selectedUser.currentValue()->fields();
    parent.pin = std::nullopt;
    home.pins.hub.put(
        QStringLiteral("users/") + PinFamily::parentUser, User(PinFamily::parentUser, parent).forRequest());
    home.pins.hub.pump();
}

void parentConsole()
{
    auto home = std::make_unique<ParentHomeRig>();
    home->start();
    seedParentConsole(*home);
    QWidget* page = home->pins.window->page();
    auto* layout = new QVBoxLayout(page);
    auto* parentHome = new MobileParentHome(*home->services, PinFamily::parent, page);
    layout->addWidget(parentHome);
    home->pins.window->window()->show();
    const auto snapHome = [&home](const QString& name) {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            home->pins.clock().advance(50);
            QTest::qWait(5);
        }
        home->pins.window->window()->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    };
    snapHome(QStringLiteral("20_parent_home"));
    delete parentHome;
    home->navigator->pushNamed(DesktopRouter::avatarDetailsRoute, PinFamily::kid);
    layout->addWidget(home->navigator.get());
    snapHome(QStringLiteral("21_child_details"));
    auto* sessions = new MobileAvatarSessionsOverlay(*home->childDetails, PinFamily::kid);
    WidgetExtension::openPopup(home->navigator.get(), sessions);
    snapHome(QStringLiteral("22_sessions"));
    BlurredPopup::close(sessions);
    layout->removeWidget(home->navigator.get());
    home->navigator->setParent(nullptr);
    home->pins.hub.hub->streams().avatarsBalances.add(
        QHash<QString, ActivityReward> { { PinFamily::kid, ActivityReward(0, 12, 0, 30) } });
    Goal::Fields bike;
    bike.name = QStringLiteral("New bike bell");
    bike.cost = 8;
    bike.maxRedemptions = 2;
    bike.linkedAvatars = { PinFamily::kid };
    Goal::Fields film;
    film.name = QStringLiteral("Film night");
    film.cost = 20;
    film.maxRedemptions = 1;
    film.linkedAvatars = { PinFamily::kid };
    home->pins.hub.hub->streams().listOfGoals.add(
        QList<Goal> { Goal(QStringLiteral("bell"), bike), Goal(QStringLiteral("film"), film) });
    home->pins.hub.hub->streams().listOfUnlockedGoals.add(QList<UnlockedGoal> {});
    auto* goals = new ChildGoalsScreenMobileWeb(*home->childGoals, PinFamily::kid, page);
    layout->addWidget(goals);
    snapHome(QStringLiteral("23_child_goals"));
    delete goals;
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
    parentConsole();
    return 0;
}
