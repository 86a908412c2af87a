// Shows the screens before the main screen, one state after the other, on a family's store
// with the shipped English texts, and saves a picture of the window for each into the folder
// given as the first argument. For looking at them; not a test. Build the target
// "ui_screen_gallery" and run it under a display (xvfb-run will do).

#include "cloud/document_snapshot.h"
#include "foundation/enum_traits.h"
#include "foundation/log_service.h"
#include "foundation/slow_digest.h"
#include "hub/desktop_service.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "model/activity.h"
#include "model/desktop_data.h"
#include "model/device_usage_type.h"
#include "model/goal.h"
#include "model/profile.h"
#include "model/session.h"
#include "model/time_slot.h"
#include "model/unlocked_goal.h"
#include "model/user.h"
#include "services/action_service.h"
#include "services/learning_cards_service.h"
#include "services/mode_rule_service.h"
#include "services/profile_service.h"
#include "services/time_bar_service.h"
#include "services/user_service.h"
#include "support/foundation/scoped_localisations.h"
#include "support/ui/activity_dialogs_rig.h"
#include "support/ui/auth_rig.h"
#include "support/ui/learning_cards_rig.h"
#include "support/ui/main_screen_rig.h"
#include "support/ui/onboarding_rig.h"
#include "support/ui/parent_home_rig.h"
#include "support/ui/screen_rig.h"
#include "ui/activities/dialogs/activity_dialog.h"
#include "ui/activities/dialogs/activity_editor_sections.h"
#include "ui/activities/dialogs/choose_bonuses_view.h"
#include "ui/activities/dialogs/manage_activity_checklist_dialog.h"
#include "ui/activities/dialogs/manage_activity_reward_dialog.h"
#include "ui/activities/dialogs/manage_activity_tags_dialog.h"
#include "ui/activities/dialogs/reminder_dialog.h"
#include "ui/activities/dialogs/template_dialog.h"
#include "ui/auth/auth_view.h"
#include "ui/child_dashboard/child_goals_screen_mobile_web.h"
#include "ui/child_details/mobile_avatar_sessions_overlay.h"
#include "ui/learning_cards/elaborate_dialog.h"
#include "ui/learning_cards/learning_card_widget.h"
#include "ui/learning_cards/learning_cards_screen_mobile_web.h"
#include "ui/learning_cards/parents_leaning_cards.h"
#include "ui/learning_cards/rating_widget.h"
#include "ui/main/dashboard_coach_mark.h"
#include "ui/main/dashboard_screen_new.h"
#include "ui/main/desktop_main_screen.h"
#include "ui/modes/avatar_profiles_tab.h"
#include "ui/modes/modes_services.h"
#include "ui/notification_settings/notification_settings_services.h"
#include "ui/notification_settings/settings_notifications_mobile_web.h"
#include "ui/onboarding/onboarding_child_card.h"
#include "ui/onboarding/onboarding_details_page.h"
#include "ui/onboarding/onboarding_kids_page.h"
#include "ui/onboarding/onboarding_view.h"
#include "ui/parent_home/mobile_parent_home.h"
#include "ui/select_user/desktop_select_user_view.h"
#include "ui/select_user/select_user_services.h"
#include "ui/setup_device/setup_device_view.h"
#include "ui/setup_device/usage_type_carousel.h"
#include "ui/splash/desktop_post_login.h"
#include "ui/splash/desktop_splash_view.h"
#include "ui/switch_user/mobile_switch_user_view.h"
#include "ui/switch_user/switch_user_services.h"
#include "ui/web_main/web_main_screen.h"
#include "ui/web_main/web_main_services.h"
#include "widgets/admin/super_admin_top_bar.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/quit_shortcut_dialog.h"
#include "widgets/dialogs/unlock_pin_dialog.h"
#include "widgets/fields/duration_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/mode/switch_profile_services.h"
#include "widgets/mode/switch_profile_view.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/navigation_service.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace zentavo;

namespace {

// Plays a series of scenes. main shows the early screens on one ScreenRig, then calls the scene
// functions in turn, each of which builds its own rigs, feeds them data through the store or the
// streams, opens a view and saves pictures. Saving goes through snap or a scene's own lambda, and
// both first let events and the rig's clock run. The scenes share this folder, set in main before
// any picture. Number prefixes repeat between scenes (11_sign_in, 11_select_user), so it is the
// whole name that must stay unique, or one picture replaces another.
QString folder;

// Two times run side by side: the rig's clock moves 20 ms a round, real time at least 5 ms. So 400
// ms is 20 rounds and some 100 ms of real waiting, and 12,000 ms is 600 rounds and 3 s or more.
// Anything timed by the real clock gets just that shorter share and needs its own wait.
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
    // The path starts with ":/", so the texts come from the Qt resources built into the program
    // and not from the working directory.
    QFile file(QStringLiteral(":/localisations/en.json"));
    file.open(QIODevice::ReadOnly);
    testing::ScopedLocalisations::Rows rows;
    // Each conversion yields an empty value when the type does not fit, so a file without an
    // "items" array gives no rows.
    for (const QJsonValue& item : QJsonDocument::fromJson(file.readAll()).object().value("items").toArray()) {
        const QJsonArray row = item.toArray();
        // Each item is an array of three strings kept in file order. A position past the end reads
        // as an empty string.
        rows.append({ row.at(0).toString(), row.at(1).toString(), row.at(2).toString() });
    }
    return rows;
}

// Events and the clock run first, so the grab shows the result of the last change and not the
// moment before it.
void snap(ScreenRig& rig, const QString& name)
{
    pause(rig);
    rig.pins.window->window()->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// A stand-in for another feature's screen: its class name and arguments in a light frame.
std::unique_ptr<QWidget> standIn(const QString& screen, const DocumentMap& arguments)
{
    QStringList given;
    for (const QString& key : arguments.keys())
        given.append(key + QStringLiteral(": ") + arguments.value(key).toString());
    // The second line lists the arguments as "key: value" pairs; with no arguments it is empty and
    // the name stands alone.
    auto label = std::make_unique<QLabel>(screen + QStringLiteral("\n") + given.join(QStringLiteral(", ")));
    label->setObjectName(screen);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumSize(60, 40);
    label->setStyleSheet(
        QStringLiteral("QLabel { background: #F9FAFB; border: 1px dashed #D1D5DB; color: #374151; }"));
    return label;
}

// The parent's shell on this PC with a newer version published, its avatar card and a
// section, then the web frame a member of staff sees.
void snapMainScreens()
{
    auto rig = std::make_unique<MainScreenRig>();
    rig->pins.window->window()->resize(1320, 860);
    // Old routes go first, then the version page is given its answer. Both happen before the
    // screen is built, so a lookup made during its construction already gets 9.0.0.
    rig->pins.hub.http.clearRoutes();
    rig->pins.hub.http.reply("GET", QUrl(QStringLiteral("https://site.test/versions/")), 200,
        QByteArrayLiteral("<html><body><a platform=\"Windows-staging\" version=\"9.0.0\" "
                          "href=\"https://dl.test/setup.exe\">Windows</a></body></html>"));
    // Every view the shell asks for by name becomes a labelled frame, which leaves the shell
    // itself as the thing to look at.
    rig->shell->view = [](const QString& screen, const DocumentMap& arguments, bool) {
        return standIn(screen, arguments);
    };
    rig->selectParentOnPc();
    rig->pins.holder().isManager().add(true);
    // Runs the hub until the family has arrived; the screen below is built on loaded data and not
    // on a waiting state.
    rig->pins.hub.settle([&] { return rig->familyReady(); });
    // A copy, so the dashboard factory can be replaced below without changing the rig's own
    // services.
    MainScreenServices services = *rig->services;
    const ShellServices* shell = rig->shell.get();
    // Holds the plain shell pointer, which the rig owns. That works because the screen using this
    // factory is deleted before the rig is reset.
    services.parentDashboard = [shell](const QString& avatarId) -> std::unique_ptr<QWidget> {
        return std::make_unique<DashboardScreenNew>(*shell, avatarId);
    };
    auto* layout = new QVBoxLayout(rig->pins.window->page());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* screen = new DesktopMainScreen(services, rig->pins.window->page());
    layout->addWidget(screen);
    screen->show();
    snap(*rig, QStringLiteral("11_parent_shell"));
    // The cast is null when the content is another widget. The card's picture is then skipped and
    // the scene goes on.
    auto* dashboard = qobject_cast<DashboardScreenNew*>(screen->content());
    if (dashboard) {
        dashboard->toggleDesktopAvatarCard();
        snap(*rig, QStringLiteral("12_avatar_card"));
        // Closes the card again so it does not cover the section in the next picture.
        dashboard->toggleDesktopAvatarCard();
    }
    // Changes the section through the holder's stream, without a click in the navigation.
    rig->pins.holder().desktopSection().add(GlobalDataHolder::DesktopSection(QStringLiteral("/modes"), {}));
    snap(*rig, QStringLiteral("13_section_modes"));
    // The web frame takes the same layout next. Deleting the widget also removes it from that
    // layout, so the two do not share the page.
    delete screen;

    // The view function below keeps a reference to this pointer and reads it whenever a bar is
    // made, so it must live as long as the frame. It does: the frame is deleted further down in
    // this function.
    auto bar = std::make_unique<SuperAdminTopBar::Services>(
        SuperAdminTopBar::Services { .holder = rig->pins.holder(),
            .hub = *rig->pins.hub.hub,
            .time = rig->pins.time(),
            .accounts = *rig->pins.hub.accounts });
    WebMainServices web { .holder = rig->pins.holder(),
        .hub = *rig->pins.hub.hub,
        .view = [&bar](const QString& name, const DocumentMap& arguments) -> std::unique_ptr<QWidget> {
            if (name == QLatin1String("SuperAdminTopBar"))
                return std::make_unique<SuperAdminTopBar>(true, *bar);
            return standIn(name, arguments);
        } };
    rig->pins.holder().publishIsSuperAdmin(true);
    // Starts from the fields of a ready account manager and changes just the name and the email.
    // The user, the avatar and the admin flag are all published before the frame is built.
    User::Fields staff = User::getInstance(QStringLiteral("staff"), UserType::ACCOUNT_MANAGER).fields();
    staff.name = QStringLiteral("Sam Staff");
    staff.email = QStringLiteral("sam@zentavo.test");
    rig->pins.holder().loggedUser().add(User(QStringLiteral("staff"), staff));
    rig->pins.holder().loggedAvatar().add(PinFamily::parentAvatar());
    auto* frame = new WebMainScreen(web, rig->pins.window->page());
    layout->addWidget(frame);
    frame->show();
    snap(*rig, QStringLiteral("14_web_frame_staff"));
    delete frame;
    rig.reset();
}

// A child, an activity and goals waiting, an offline PC and a parent without a PIN.
void seedParentConsole(ParentHomeRig& home)
{
    // All stamps below are counted back from this fixed time and not from the computer's clock, so
    // each run shows the same ages.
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
    // 3,600,000 ms is one hour, so the laptop's stamp lies an hour before the rig's start.
    den.desktopData = DesktopData(Timestamp::fromMillisecondsSinceEpoch(now - 3'600'000));
    den.lastSignedAccountId = PinFamily::account;
    home.pins.hub.put(QStringLiteral("devices/den"),
        Device(QStringLiteral("den"), QStringLiteral("Den laptop"), den).forRequest());
    // Stores an activity for the kid, created two hours (7,200,000 ms) before the start. The same
    // smart id is used in the list of owners and as the key of the name map, so the two agree.
    const auto activity = [&home](const QString& id, const QString& name, ActivityStatusEnum status) {
        ActivityInstance::Fields instance;
        instance.name = name;
        Activity::Fields fields;
        fields.instance = ActivityInstance(instance);
        fields.status = status;
        fields.belongSmartIds = { Avatar::getSmartId(PinFamily::kid) };
        fields.avatarMap = DocumentMap { { Avatar::getSmartId(PinFamily::kid), QStringLiteral("Sam") } };
        // Copied after the map is filled; done earlier it would copy an empty one.
        fields.initialAvatarMap = fields.avatarMap;
        fields.createdAt = Timestamp::fromMillisecondsSinceEpoch(now - 7'200'000);
        home.putInAccount(QStringLiteral("activities/") + id, Activity(id, fields).forRequest());
    };
    activity(QStringLiteral("read"), QStringLiteral("Read a chapter"), ActivityStatusEnum::approval_required);
    activity(QStringLiteral("tidy"), QStringLiteral("Tidy the room"), ActivityStatusEnum::approval_required);
    activity(QStringLiteral("dish"), QStringLiteral("Dishes"), ActivityStatusEnum::due);
    // The sessions lie 30 hours apart, so each falls on a different date: they begin 5, 35 and 65
    // hours back and end 4, 34 and 64 hours back, one hour each. Every one has 2,400 seconds
    // online, of which 1,200 are on points.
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
    // Delivers what was stored so far. The next line reads the selected user's current value
    // directly, so the rig must have been started and a user must be selected by now.
    home.pins.hub.pump();
    User::Fields parent = streams.selectedUser.currentValue()->fields();
    // Takes the PIN out of a copy of the user's fields and stores the user again under the same
    // id; the other fields stay as they are.
    parent.pin = std::nullopt;
    home.pins.hub.put(
        QStringLiteral("users/") + PinFamily::parentUser, User(PinFamily::parentUser, parent).forRequest());
    home.pins.hub.pump();
}

// Shows several views one after the other in a single page layout. Each is deleted or taken out
// before the next goes in, otherwise they would split the page between them. The store is seeded
// before the first view, while the goals later go straight into the streams.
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
    // Does the work of snap for this rig with a larger step: 20 rounds of 50 ms make one second on
    // the rig's clock for about 100 ms of real time.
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
    // The route is pushed before the navigator enters the layout, so the details page is already
    // on top when it is shown.
    home->navigator->pushNamed(DesktopRouter::avatarDetailsRoute, PinFamily::kid);
    layout->addWidget(home->navigator.get());
    snapHome(QStringLiteral("21_child_details"));
    auto* sessions = new MobileAvatarSessionsOverlay(*home->childDetails, PinFamily::kid);
    WidgetExtension::openPopup(home->navigator.get(), sessions);
    snapHome(QStringLiteral("22_sessions"));
    BlurredPopup::close(sessions);
    layout->removeWidget(home->navigator.get());
    // The layout had made the page the navigator's parent, but the rig owns it through a smart
    // pointer. Without this line the page would delete it as a child and the rig would delete it
    // again.
    home->navigator->setParent(nullptr);
    // Balances and goals go into the streams directly, past the store, and before the goals screen
    // is built, so it finds them at once.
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
    // Publishes an empty list first, so the earlier picture shows a child with nothing unlocked
    // yet.
    home->pins.hub.hub->streams().listOfUnlockedGoals.add(QList<UnlockedGoal> {});
    auto* goals = new ChildGoalsScreenMobileWeb(*home->childGoals, PinFamily::kid, page);
    layout->addWidget(goals);
    snapHome(QStringLiteral("23_child_goals"));
    QList<UnlockedGoal> unlocked;
    const QList<std::pair<QString, UnlockedGoalStatus>> states {
        { QStringLiteral("Film night"), UnlockedGoalStatus::waiting_approval },
        { QStringLiteral("Ice cream"), UnlockedGoalStatus::approved_not_received },
        { QStringLiteral("Late bedtime"), UnlockedGoalStatus::rejected },
        { QStringLiteral("New bike bell"), UnlockedGoalStatus::received },
    };
    // Read anew from the rig because the pauses above have moved its clock on from the start time.
    // The waiting goal is set 500 ms before this moment and the others 86,400,000 ms, one day.
    const qint64 goalsNow = home->pins.time().now().toMillisecondsSinceEpoch();
    for (const auto& [name, status] : states) {
        UnlockedGoal::Fields fields;
        fields.name = name;
        fields.avatarId = PinFamily::kid;
        fields.cost = 8;
        fields.status = status;
        // The first was unlocked a moment ago and shines.
        fields.createdAt = Timestamp::fromMillisecondsSinceEpoch(
            goalsNow - (status == UnlockedGoalStatus::waiting_approval ? 500 : 86'400'000));
        fields.updatedAt = fields.createdAt;
        // The id is built from the status. Each status occurs once in the list, so the ids do not
        // collide.
        unlocked.append(UnlockedGoal(QStringLiteral("u_") + valueName(status), fields));
    }
    // Published once and complete, so the screen does not redraw for each goal.
    home->pins.hub.hub->streams().listOfUnlockedGoals.add(unlocked);
    goals->selectTab(1);
    snapHome(QStringLiteral("24_unlocked_goals"));
    delete goals;

    // The child's modes tab, and the notification tabs of the child and the parent.
    const ModesServices modes = home->modesServices();
    auto* modesTab = new AvatarProfilesTab(modes, PinFamily::kid, page);
    layout->addWidget(modesTab);
    snapHome(QStringLiteral("25_child_modes"));
    delete modesTab;
    const NotificationSettingsServices notices {
        .hub = *home->pins.hub.hub,
        .users = *home->pins.hub.users,
        .avatars = *home->pins.hub.avatars,
        .time = home->pins.time(),
        .log = LogService::instance(),
    };
    for (const QString& avatar : { PinFamily::kid, PinFamily::parent }) {
        auto* tab = new SettingsNotificationsMobileWeb(notices, avatar, page);
        layout->addWidget(tab);
        // The avatar's id ends the file name, which keeps the pictures of the two tabs apart.
        snapHome(QStringLiteral("26_notifications_") + avatar);
        delete tab;
    }
}

// The sign-in screen, its sign-up side and the sign-up wizard's pages.
void snapSignInScreens()
{
    AuthRig auth;
    AuthView* view = auth.open();
    auth.loaded();
    snap(auth.screen, QStringLiteral("11_sign_in"));
    // Sets the page state directly instead of clicking through. It goes back to SIGN_IN before the
    // sign-up side is shown, so the password page does not stay behind it.
    view->setPageState(AuthView::PageState::FORGOT_PASSWORD_REQUEST);
    snap(auth.screen, QStringLiteral("12_forgot_password"));
    view->setPageState(AuthView::PageState::SIGN_IN);
    view->setSignUpShown(true);
    snap(auth.screen, QStringLiteral("13_sign_up"));

    OnboardingRig wizard;
    // The entry is stored before the wizard is opened, so its names and email are there when it
    // starts.
    wizard.store(
        OnboardingEntity(QStringLiteral("Ann"), QStringLiteral("Lee"), PinFamily::parentEmail, false));
    wizard.open();
    wizard.ready();
    // Counts pictures, not steps, and goes on from 13_sign_up. The KIDS step takes two numbers: if
    // its page gets 16, its error picture gets 17 and the next step 18.
    int shot = 14;
    // Ends after seven steps or as soon as the wizard's view is gone, whichever comes first.
    for (int step = 0; step < 7 && wizard.view(); ++step) {
        snap(wizard.screen,
            QStringLiteral("%1_onboarding_%2").arg(shot++).arg(valueName(wizard.view()->step())));
        if (wizard.view()->step() == OnboardingStep::KIDS) {
            auto* page = qobject_cast<OnboardingKidsPage*>(wizard.view()->currentPage());
            // The fields are filled after the page's first picture, so that one shows the page as
            // it opened. At least one child card must be on it.
            page->cards().first()->nameField()->setText(QStringLiteral("Mia"));
            page->cards().first()->tokenTimeField()->setTestValue(QStringLiteral("23:00"));
            snap(wizard.screen, QStringLiteral("%1_onboarding_KIDS_error").arg(shot++));
            // Replaces the 23:00 that was set for the error picture, so that nextStep below runs
            // on a different value.
            page->cards().first()->tokenTimeField()->setTestValue(QStringLiteral("1:00"));
        }
        if (wizard.view()->step() == OnboardingStep::DETAILS)
            qobject_cast<OnboardingDetailsPage*>(wizard.view()->currentPage())
                ->nicknameField()
                ->setText(QStringLiteral("Ann"));
        // The outcome is not looked at. The pause lets the step finish before the loop asks for
        // the view and its step again.
        wizard.view()->nextStep().then([](const Outcome<void>&) {});
        pause(wizard.screen, 200);
    }
}

// The parent home with the real learning-card strip in place of its stand-in.
struct LearningCardOpeners : ScreenOpeners {
    // Reads the openers installed so far before putting itself in their place; in the other order
    // it would remember itself.
    explicit LearningCardOpeners(const LearningCardsServices& services)
        : services_(services)
        , previous_(ScreenOpeners::installed())
    {
        ScreenOpeners::setShared(this);
    }
    // Puts the earlier openers back, so the replacement ends with this object.
    ~LearningCardOpeners() override { ScreenOpeners::setShared(previous_); }
    // This opener and the four after it finish at once without showing anything, so a tap in this
    // scene opens no other screen over the picture.
    QCoro::Task<void> openMobileAvatarSettingsView(QWidget*, MobileAvatarSettingsArgs) override { co_return; }
    QCoro::Task<void> openMobileModeView(QWidget*, MobileModeViewArguments) override { co_return; }
    QCoro::Task<void> openMobileDeviceDetailScreen(QWidget*, QString, bool) override { co_return; }
    QCoro::Task<void> openSwitchProfileView(QWidget*, MobileSwitchProfileArgs) override { co_return; }
    QCoro::Task<void> openMobileSwitchUserView(QWidget*) override { co_return; }
    std::unique_ptr<QWidget> makeView(const QString& view, const QVariantMap& arguments) override
    {
        if (view == QLatin1String("ParentsLeaningCards"))
            return std::make_unique<ParentsLeaningCards>(services_, 1);
        Q_UNUSED(arguments);
        return standIn(view, {});
    }

private:
    const LearningCardsServices& services_;
    ScreenOpeners* previous_;
};

// The learning cards: the strip on the parent home, a card's steps, a card waiting for review
// and its feedback question, the cards' section and a search; then the dashboard tour.
void snapLearningCards()
{
    auto rig = std::make_unique<LearningCardsRig>();
    // Installed before the home is built, because building it is what asks for the strip.
    LearningCardOpeners openers(*rig->services);
    testing::WidgetTestWindow& window = *rig->home.pins.window;
    window.window()->resize(1320, 860);
    // One second on the rig's clock, but roughly a tenth of a second of real time, which matters
    // for the page turn below.
    const auto snapNow = [&rig, &window](const QString& name) {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            rig->home.pins.clock().advance(50);
            QTest::qWait(5);
        }
        window.window()->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    };
    QWidget* page = window.page();
    auto* layout = new QVBoxLayout(page);
    auto* home = new MobileParentHome(*rig->home.services, PinFamily::parent, page);
    layout->addWidget(home);
    window.window()->show();
    snapNow(QStringLiteral("30_learning_cards_home"));
    if (auto* strip = home->findChild<ParentsLeaningCards*>()) {
        strip->moveToPage(1);
        // The turn runs in real time, which the rounds of snapNow do not cover. The wait is its
        // full length plus 100 ms.
        QTest::qWait(ParentsLeaningCards::moveMs + 100);
        snapNow(QStringLiteral("31_learning_cards_page_2"));
        strip->moveToPage(0);
        snapNow(QStringLiteral("31b_back"));
        // first() needs a list with something in it, so a strip without cards skips this picture.
        if (!strip->cardWidgets().isEmpty()) {
            strip->cardWidgets().first()->openSteps();
            snapNow(QStringLiteral("32_learning_card_steps"));
            if (auto* steps = window.find<QWidget>(QStringLiteral("StepsWidget")))
                BlurredPopup::close(steps);
        }
    }
    // 3.1 is left out of the first list and put in the second, while 0.1 is in neither. Every
    // other card is in the first list.
    rig->setLists(LearningCardsRig::allBut({ QStringLiteral("3.1"), QStringLiteral("0.1") }),
        { QStringLiteral("3.1") });
    // The strip is looked up again instead of kept from above, so it does not matter whether the
    // home rebuilt it when the lists changed.
    if (auto* strip = home->findChild<ParentsLeaningCards*>())
        strip->moveToPage(1);
    // The page turns on a real-time animation.
    QTest::qWait(ParentsLeaningCards::moveMs + 100);
    snapNow(QStringLiteral("33_learning_card_review"));
    if (auto* strip = home->findChild<ParentsLeaningCards*>()) {
        for (LearningCardWidget* face : strip->cardWidgets()) {
            // Cards without a rating widget return null here and are passed over.
            if (face->rating()) {
                face->rating()->star(2)->click();
                snapNow(QStringLiteral("34_learning_card_feedback"));
                if (auto* dialog = window.find<ElaborateDialog>(QStringLiteral("ElaborateDialog")))
                    BlurredPopup::close(dialog);
            }
        }
    }
    // The home goes before the lists change again, so it does not react to data meant for the next
    // screen.
    delete home;
    rig->setLists({ QStringLiteral("0.09"), QStringLiteral("0.1") }, { QStringLiteral("0.4") });
    auto* screen = new LearningCardsScreenMobileWeb(*rig->services, page);
    layout->addWidget(screen);
    snapNow(QStringLiteral("35_learning_cards_section"));
    screen->searchField()->setText(QStringLiteral("tokens"));
    snapNow(QStringLiteral("36_learning_cards_search"));
    // A text meant to match no card, for the picture of an empty result.
    screen->searchField()->setText(QStringLiteral("Q&A nowhere"));
    snapNow(QStringLiteral("37_learning_cards_search_empty"));
    // Deleted before the rig whose services it was given.
    delete screen;
    rig.reset();

    // The tour over the parent's shell, the strip in the home's place.
    auto main = std::make_unique<MainScreenRig>();
    main->pins.window->window()->resize(1320, 860);
    // Built from parts of the rig declared above it. Locals are destroyed in reverse order, so it
    // goes before the rig does.
    LearningCardsService cards(*main->pins.hub.accounts, main->pins.preferences(), nullptr);
    LearningCardsServices learning {
        .hub = *main->pins.hub.hub, .cards = cards, .log = LogService::instance()
    };
    // Keeps a reference to the local services, which is sound for as long as the shell is deleted
    // inside this function, as it is at the end.
    main->shell->view = [&learning](const QString& screen, const DocumentMap& arguments, bool) {
        if (screen != QLatin1String("MobileParentHome"))
            return standIn(screen, arguments);
        auto home = std::make_unique<QWidget>();
        auto* row = new QHBoxLayout(home.get());
        // release() gives up the smart pointer and the layout makes the widget a child of the
        // home, which then owns it. The stretch of 1 gives it the width that the strip, fixed at
        // 379, leaves over.
        row->addWidget(standIn(QStringLiteral("Family"), {}).release(), 1);
        auto* column = new QVBoxLayout;
        auto* strip = new ParentsLeaningCards(learning, 1);
        strip->setFixedWidth(379);
        column->addWidget(strip);
        column->addStretch(1);
        row->addLayout(column);
        return home;
    };
    main->selectParentOnPc();
    main->pins.hub.settle([&] { return main->familyReady(); });
    auto* shell = new DashboardScreenNew(*main->shell, PinFamily::parent, main->pins.window->page());
    auto* shellLayout = new QVBoxLayout(main->pins.window->page());
    shellLayout->setContentsMargins(0, 0, 0, 0);
    shellLayout->addWidget(shell);
    main->pins.window->window()->show();
    shell->show();
    // Saves the tour while its button is still held back. snap moves the clock by 400 ms, so this
    // holds as long as buttonDelayMs is longer than that.
    snap(*main, QStringLiteral("38_tour_step_1_waiting"));
    // Jumps over the delay on the rig's clock without waiting for it; the snap after it runs the
    // events this releases.
    main->pins.clock().advance(DashboardCoachMark::buttonDelayMs);
    snap(*main, QStringLiteral("39_tour_step_1"));
    // Null when no tour is running; its second step is then left out.
    if (DashboardCoachMark* tour = shell->coachMark()) {
        tour->button()->click();
        pause(*main, 800);
        // The second step is given the delay again before its picture, as the first was.
        main->pins.clock().advance(DashboardCoachMark::buttonDelayMs);
        snap(*main, QStringLiteral("40_tour_step_2"));
    }
    // Goes before the services and the rig that its strip and view function refer to.
    delete shell;
}

// The bonus chooser and the activity editor's reward, checklist and tags editors, each in its
// popup over the family of the activity dialogs' rig (the editors cannot be reached in the
// program before the activity editor is built).
void snapActivityDialogs()
{
    auto rig = std::make_unique<ActivityDialogsRig>();
    // With the argument "activities" main calls this scene before it has installed its own texts,
    // so the rig must bring the English ones itself.
    rig->pinEnglish();
    rig->start();
    testing::WidgetTestWindow& window = *rig->pins.window;
    window.window()->resize(1100, 800);
    window.window()->show();
    const auto snapNow = [&rig, &window](const QString& name) {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            rig->clock().advance(50);
            QTest::qWait(5);
        }
        window.window()->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    };
    Activity activity = ActivityDialogsRig::activity(
        QStringLiteral("a1"), QStringLiteral("Tidy your room"), 10, 2, ActivityStatusEnum::approval_required);
    // Works on a copy of the fields and builds a new activity from it below, under the same id.
    Activity::Fields fields = activity.fields();
    fields.applyBonuses = DocumentMap { { ActivityDialogsRig::doubleBonus, true } };
    // The three entries cover the three values an entry can have: ticked, not ticked and no answer
    // at all (nullopt).
    fields.instance = fields.instance.copyWith(
        { .checklist = QList<ActivityInstance::CheckEntry> { { QStringLiteral("Make the bed"), true },
              { QStringLiteral("Books on the shelf"), false },
              { QStringLiteral("Toys in the box"), std::nullopt } },
            .multiply = 2 });
    fields.tags = { QStringLiteral("chore"), QStringLiteral("bedroom") };
    activity = Activity(activity.id(), fields);
    const ActivityDialogsServices& services = *rig->services;
    auto* chooser = new ChooseBonusesView(services, { .approveMode = true, .activity = activity });
    // The handler throws the answer away and nothing here waits for it. Waiting would hold the
    // scene until the sheet closes, and the picture needs it open.
    WidgetExtension::showInModalBottomSheet(window.page(), chooser).then([](std::optional<QVariant>) {});
    snapNow(QStringLiteral("45_choose_bonuses"));
    // Each sheet is closed before the next one opens, so they do not pile up in the pictures.
    BlurredPopup::close(chooser);
    auto* reward = new ManageActivityRewardDialog(services, activity);
    WidgetExtension::showInModalBottomSheet(window.page(), reward).then([](std::optional<QVariant>) {});
    snapNow(QStringLiteral("46_reward"));
    // If the switch is not there the click is left out, and picture 46b looks the same as 46.
    if (auto* later = reward->findChild<QWidget*>(QStringLiteral("tid_save_as_reward_switch")))
        testing::WidgetTestWindow::click(later);
    snapNow(QStringLiteral("46b_reward_saved_for_later"));
    BlurredPopup::close(reward);
    auto* checklist = new ManageActivityChecklistDialog(services, activity);
    WidgetExtension::showInModalBottomSheet(window.page(), checklist).then([](std::optional<QVariant>) {});
    snapNow(QStringLiteral("47_checklist"));
    BlurredPopup::close(checklist);
    auto* tags = new ManageActivityTagsDialog(services, activity);
    WidgetExtension::showInModalBottomSheet(window.page(), tags).then([](std::optional<QVariant>) {});
    snapNow(QStringLiteral("48_tags"));
    BlurredPopup::close(tags);
    // Taken after the last sheet was closed, to show that the page behind it is clear again.
    snapNow(QStringLiteral("49_closed"));
}

// The activity and template editors and the reminder picker over the activity dialogs' family:
// a shared and a per-child activity saved, one completed at once, one deleted; a template edited,
// duplicated and deleted. Nothing in the program opens the editors before the new-activity
// chooser and the activities section land.
void snapEditors()
{
    auto rig = std::make_unique<ActivityDialogsRig>();
    // As in the scene before, the rig pins the texts because main can call this one without
    // installing its own.
    rig->pinEnglish();
    rig->start();
    testing::WidgetTestWindow& window = *rig->pins.window;
    window.window()->resize(1100, 860);
    window.window()->show();
    const auto snapNow = [&rig, &window](const QString& name) {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            rig->clock().advance(50);
            QTest::qWait(5);
        }
        window.window()->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    };
    const ActivityEditorServices& editors = *rig->editors;
    // Opens an editor without waiting for its result, so the scene can work on it while it is up.
    const auto openEditor = [&window](QWidget* editor) {
        WidgetExtension::showInPopup(window.page(), editor).then([](std::optional<QVariant>) {});
    };
    // The stream may hold no value yet; that counts as an empty list, and the editors then get no
    // children.
    const QList<Avatar> avatars
        = rig->hub().streams().listOfAvatars.currentValue().value_or(QList<Avatar> {});
    QList<Avatar> children;
    for (const Avatar& avatar : avatars) {
        // Keeps the avatars that are not admins, which leaves the children to assign.
        if (!avatar.isAdmin())
            children.append(avatar);
    }

    // A new activity, then its errors.
    auto* fresh = new ActivityDialog(editors, Activity(std::nullopt, Activity::Fields {}));
    openEditor(fresh);
    snapNow(QStringLiteral("50_activity_new"));
    // Called for its effect on the form and not for its answer: the next picture shows the errors
    // it brings up.
    fresh->isValidForm();
    snapNow(QStringLiteral("51_activity_errors"));

    // Shared between the children, saved.
    fresh->setName(QStringLiteral("Rake the leaves"));
    fresh->setAssignees(children);
    snapNow(QStringLiteral("52_activity_shared_choice"));
    // This editor is closed without saving. The activity to be saved is built whole below and
    // opened in an editor of its own.
    BlurredPopup::close(fresh);
    snapNow(QStringLiteral("52b_closed"));

    Activity shared = ActivityDialogsRig::activity(QString(), QStringLiteral("Rake the leaves"), 10, 2);
    // Clears the id, which marks the activity as new, and assigns all the children at once.
    shared = shared.copyWith(
        { .id = std::nullopt, .belongSmartIds = ActivityEditorSections::smartIdsOf(children) });
    auto* sharedEditor = new ActivityDialog(editors, shared);
    openEditor(sharedEditor);
    snapNow(QStringLiteral("53_activity_shared_ready"));
    bool saved = false;
    // Starts the save and goes on. The handler runs when the save has ended, for which the event
    // rounds of the next picture give time, so the flag it writes to must still exist then.
    sharedEditor->onPressedSaveActivity().then(
        [&saved](const Outcome<QList<Activity>>& outcome) { saved = outcome.ok(); });
    snapNow(QStringLiteral("54_activity_shared_saved"));
    BlurredPopup::close(sharedEditor);

    // One per child.
    auto* perChild = new ActivityDialog(editors,
        shared.copyWith({ .id = std::nullopt,
            .instance = shared.instance().copyWith({ .name = QStringLiteral("Read for 20 minutes") }) }));
    openEditor(perChild);
    snapNow(QStringLiteral("55_activity_per_child"));
    // Until here the editor shows the activity as one shared by the children. The switch is made
    // between two pictures so both forms can be compared.
    perChild->setNewForEachUser(true);
    snapNow(QStringLiteral("56_activity_per_child_chosen"));
    perChild->onPressedSaveActivity().then([](const Outcome<QList<Activity>>&) {});
    snapNow(QStringLiteral("57_activity_per_child_saved"));
    BlurredPopup::close(perChild);

    // One for a single child, completed at once (the bonus chooser answers with its choice).
    const Activity once = ActivityDialogsRig::activity(QString(), QStringLiteral("Water the plants"), 5, 1);
    auto* completing = new ActivityDialog(editors, once);
    openEditor(completing);
    snapNow(QStringLiteral("57b_activity_save_and_complete"));
    // The bonus chooser is not shown here. Its answer is laid ready under its name, and that has
    // to happen before the next line, which asks for it.
    rig->openers.results.insert(QStringLiteral("ChooseBonusesView"), QVariant::fromValue(once));
    completing->onPressedSaveAndComplete().then([] {});
    snapNow(QStringLiteral("57c_activity_completed"));

    // A stored shared one and an approved one.
    QList<Activity> stored;
    // Reads the documents from the store and not from a stream, so the list holds what the editors
    // above have really written.
    for (const DocumentSnapshot& document :
        rig->pins.hub.store.readAll(ActivityDialogsRig::accountPath(QStringLiteral("activities"))))
        stored.append(Activity::fromDocumentSnapshot(document.id(), document.data()));
    for (const Activity& activity : stored) {
        // More than one owner marks the shared activity; one stored for a single child has one id
        // and is skipped. The loop stops after the first match, so one activity is deleted.
        if (activity.belongSmartIds().size() > 1) {
            auto* again = new ActivityDialog(editors, activity);
            openEditor(again);
            snapNow(QStringLiteral("58_activity_stored_shared"));
            // The deletion asks for confirmation first. It is started and left running so that the
            // question can be pictured and then answered by the click below.
            again->onDeleteActivity().then([] {});
            snapNow(QStringLiteral("59_activity_delete_confirmation"));
            if (QWidget* submit = window.find(QStringLiteral("tid_dialog_submit")))
                testing::WidgetTestWindow::click(submit);
            snapNow(QStringLiteral("60_activity_deleted"));
            break;
        }
    }
    auto* approved = new ActivityDialog(editors,
        ActivityDialogsRig::activity(
            QStringLiteral("a9"), QStringLiteral("Tidy your room"), 10, 2, ActivityStatusEnum::approved));
    openEditor(approved);
    snapNow(QStringLiteral("61_activity_approved"));
    BlurredPopup::close(approved);
    Activity awaiting = ActivityDialogsRig::activity(
        QStringLiteral("a8"), QStringLiteral("Wash the car"), 10, 2, ActivityStatusEnum::approval_required);
    // Two bonuses and a multiplier of 3 fill the section that the scroll below brings into view.
    awaiting = awaiting.copyWith({ .id = awaiting.id(),
        .applyBonuses
        = DocumentMap { { ActivityDialogsRig::doubleBonus, true }, { ActivityDialogsRig::minusBonus, true } },
        .instance = awaiting.instance().copyWith({ .multiply = 3 }) });
    auto* withBonuses = new ActivityDialog(editors, awaiting);
    openEditor(withBonuses);
    // Moves the form 140 pixels down; without it the picture shows the top of the form.
    if (auto* scroll = withBonuses->findChild<QScrollArea*>(QStringLiteral("activity_dialog_scroll")))
        scroll->verticalScrollBar()->setValue(140);
    snapNow(QStringLiteral("61b_activity_awaiting_with_bonuses"));
    BlurredPopup::close(withBonuses);

    // The template editor: new, saved, its duplicate.
    ActivityTemplate::Fields fields;
    fields.templateInstance = ActivityInstance(
        ActivityInstance::Fields { .checklist = { { QStringLiteral("Fill the bowl"), std::nullopt } },
            .name = QStringLiteral("Feed the cat") });
    fields.reward = ActivityReward(0, 1, 0, 5);
    // The smart id is written out as the prefix avat_ followed by the avatar's id.
    fields.linkedSmartIds = { QStringLiteral("avat_") + PinFamily::kid };
    fields.tags = { QStringLiteral("chore") };
    const ActivityTemplate catalogued(QStringLiteral("t1"), fields);
    // Stored before an editor opens it, so that the deletion further down has a document to act
    // on.
    rig->putInAccount(QStringLiteral("activity_templates/t1"), catalogued.forRequest());
    auto* newTemplate = new TemplateDialog(editors, TemplateDialog::emptyTemplate());
    openEditor(newTemplate);
    snapNow(QStringLiteral("62_template_new"));
    BlurredPopup::close(newTemplate);
    auto* templateEditor = new TemplateDialog(editors, catalogued);
    openEditor(templateEditor);
    snapNow(QStringLiteral("63_template_saved"));
    templateEditor->onDuplicateTemplate();
    snapNow(QStringLiteral("64_template_duplicate"));
    // The duplicate appears as an editor that this scene did not create, so it has to be looked up
    // by its object name.
    if (auto* copy = window.find<TemplateDialog>(QStringLiteral("TemplateDialog")))
        BlurredPopup::close(copy);
    auto* deleting = new TemplateDialog(editors, catalogued);
    openEditor(deleting);
    // Runs like the activity's deletion: started, pictured with its question open, then confirmed
    // by a click.
    deleting->onDeleteTemplate().then([] {});
    snapNow(QStringLiteral("65_template_delete_confirmation"));
    if (QWidget* submit = window.find(QStringLiteral("tid_dialog_submit")))
        testing::WidgetTestWindow::click(submit);
    snapNow(QStringLiteral("66_template_deleted"));

    // The reminder picker, then its custom line.
    auto* reminder = new ReminderDialog({ Reminder(QStringLiteral("15 minutes before"), 15) });
    openEditor(reminder);
    snapNow(QStringLiteral("67_reminder"));
    // Choosing the custom value is what adds the line for a time of one's own.
    reminder->select(ReminderDialog::customValue);
    snapNow(QStringLiteral("68_reminder_custom"));
    BlurredPopup::close(reminder);

    // The super admin's localisation keys.
    rig->pins.holder().publishIsSuperAdmin(true);
    // This instance has a localised name, a page and a key joined by "::", and no plain name. The
    // admin flag is published before the editor is built.
    auto* admin = new ActivityDialog(editors,
        ActivityDialogsRig::activity(QString(), QString())
            .copyWith({ .id = std::nullopt,
                .instance = ActivityInstance(ActivityInstance::Fields {
                    .localizedName = QStringLiteral("page_activity::whole_family") }) }));
    openEditor(admin);
    snapNow(QStringLiteral("69_activity_super_admin"));
    BlurredPopup::close(admin);
    snapNow(QStringLiteral("70_closed"));
}

} // namespace

// Puts the family on one rig and takes it from the splash to the switch of user, then frees that
// rig and runs the other scenes. The order matters throughout: streams and store are set before
// the view that reads them is built. The two single-scene arguments return early, before the texts
// below are installed.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Without an argument the pictures go into the current directory.
    folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(folder);
    // A second argument "activities" shows only the activity dialogs.
    if (argc > 2 && QString::fromLocal8Bit(argv[2]) == QStringLiteral("activities")) {
        snapActivityDialogs();
        return 0;
    }
    // "editors" shows only the activity and template editors and the reminder picker.
    if (argc > 2 && QString::fromLocal8Bit(argv[2]) == QStringLiteral("editors")) {
        snapEditors();
        return 0;
    }
    // Installed before the first screen is built and kept until main returns, so the scenes at the
    // end use the same texts.
    testing::ScopedLocalisations texts(englishRows());
    auto rig = std::make_unique<ScreenRig>();
    rig->pins.putFamily(false);
    rig->pins.holder().publishAccountId(PinFamily::account);
    // Waits until the list of users has a value at all, so the splash does not start on an
    // unloaded hub.
    rig->pins.hub.settle([&] { return rig->pins.hub.hub->streams().listOfUsers.currentValue().has_value(); });

    // The splash while it checks the sign-in.
    rig->pins.authServer.claims = { { "email", PinFamily::parentEmail } };
    // The server's claims are set first, since signing in is what uses them.
    rig->pins.signIn();
    rig->startDesktop(DesktopRouter::splashRoute);
    snap(*rig, QStringLiteral("01_splash"));

    // The registration of this PC.
    rig->navigator->pushNamedAndRemoveAll(
        DesktopRouter::setupDeviceRoute, QVariant::fromValue(rig->localDevice()));
    snap(*rig, QStringLiteral("02_setup_device"));
    // The top page is the setup view because the route just pushed replaced all the others. The
    // fields below are reached through it, so the two belong together.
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
    // Two digits show the pad partly filled.
    pad->enterDigit(1);
    pad->enterDigit(2);
    snap(*rig, QStringLiteral("04_pin_pad"));
    // Four rounds of a wrong PIN lead to the locked pad. The first round adds to the two digits
    // already typed.
    for (int i = 0; i < 4; ++i) {
        for (const QChar c : QStringLiteral("0000"))
            pad->enterDigit(c.digitValue());
        pad->ok();
        // Waits for the check of the PIN to end before the next digits go in. The rig's clock
        // stands still meanwhile, so none of the lock's time passes.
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
    // The page has no layout, so the pad is placed by hand: 440 to its left and a width of 400
    // centre it in a window 1280 wide.
    embedded->setGeometry(440, 80, 400, 640);
    rig->navigator->addWidget(page);
    rig->navigator->setCurrentWidget(page);
    embedded->enterDigit(4);
    snap(*rig, QStringLiteral("06_pin_create_embedded"));
    // removeWidget takes the page out without deleting it. The delete that follows also destroys
    // the pad, which is its child.
    rig->navigator->removeWidget(page);
    delete page;

    // The forgot-PIN view in a popup, after a code was sent.
    rig->pins.preferences()
        .setForgotPinEmailSentTimes(PinFamily::parentEmail, rig->pins.time().dateTimeNow(), "ABCD")
        .then([](bool) {});
    // Lets the write of the sent time finish before the view is built, so the view can find it.
    pause(*rig, 200);
    auto* forgot = new ForgotPinView(PinFamily::parentEmail, PinViewType::POPUP, rig->pins.services.get());
    // A QWidget subclass does not paint a style sheet background without this attribute. The rule
    // below matches by object name, so the white box stays on this view and off its children.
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
    // Moves the rig's clock by twelve seconds, in about three seconds or more of real time, so the
    // check of the wrong PIN is over before the picture.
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
    // One awaited value has arrived (Account) and one has not (Avatar), so both states are listed.
    rig->navigator->addWidget(waiting);
    rig->navigator->setCurrentWidget(waiting);
    for (int i = 0; i < 6; ++i)
        waiting->tap();
    snap(*rig, QStringLiteral("10_waiting_screen"));
    rig->navigator->removeWidget(waiting);
    delete waiting;

    // The choice of user on a locked family PC, the child's PIN, then the child's modes.
    HubServicesRig& hub = rig->pins.hub;
    // Copies the PC's record, changes its usage type and stores it again under the same id.
    Device::Fields pcFields = PinFamily::pcRecord().fields();
    pcFields.deviceUsageType = DeviceUsageType::MIXED;
    hub.put(QStringLiteral("devices/") + PinFamily::pc,
        Device(PinFamily::pc, QStringLiteral("Family PC"), pcFields).forRequest());
    // The Homework slot starts at 00:00:00 and the Games slot at 23:00:00, both with 23:59:00 and
    // all seven days, so for most of a day Homework alone is in its time. Both tuples have the
    // same type, which the braced list needs in order to compile.
    for (const auto& [id, name, start] :
        { std::tuple { "homework", "Homework", "00:00:00" }, std::tuple { "games", "Games", "23:00:00" } }) {
        Profile::Fields mode;
        mode.name = QString::fromLatin1(name);
        mode.linkedSmartIds = { QStringLiteral("avat_") + PinFamily::kid };
        mode.timeSlots = { TimeSlot({ "mon", "tue", "wed", "thu", "fri", "sat", "sun" },
            QStringLiteral("23:59:00"), QStringLiteral("default"), QString::fromLatin1(start)) };
        hub.put(QStringLiteral("accounts/") + PinFamily::account + QStringLiteral("/profiles/")
                + QString::fromLatin1(id),
            Profile(QString::fromLatin1(id), mode).forRequest());
    }
    // Clears the user, the avatar and the mode left over from the dialogs above, so the screen
    // starts with nobody chosen. The device stays set to the family PC.
    rig->pins.holder().userId().add(std::nullopt);
    rig->pins.holder().avatarId().add(std::nullopt);
    rig->pins.holder().profileId().add(std::nullopt);
    rig->pins.holder().publishDeviceId(PinFamily::pc);
    TimeBarService timeBar(rig->pins.time());
    const SelectUserServices selectUser {
        .holder = rig->pins.holder(),
        .hub = *hub.hub,
        .profiles = *hub.profiles,
        .modeRules = *hub.modeRules,
        .time = rig->pins.time(),
        .timeBar = timeBar,
        .actions = *hub.actions,
        .users = *hub.users,
        .log = LogService::instance(),
        .native = &rig->desktop->desktopNativeBridge(),
        .pins = rig->pins.services.get(),
    };
    auto* select = new DesktopSelectUserView(selectUser);
    rig->navigator->addWidget(select);
    rig->navigator->setCurrentWidget(select);
    pause(*rig, 1'500);
    snap(*rig, QStringLiteral("11_select_user"));
    select->onTapAvatar(PinFamily::kidAvatar());
    // The tap brings up the PIN pad. The pause gives it time to appear, since the next line uses
    // the pad directly.
    pause(*rig, 500);
    select->pinPad()->enterDigit(5);
    select->pinPad()->enterDigit(6);
    snap(*rig, QStringLiteral("12_select_user_pin"));
    // The other two digits come after the picture, so that one shows the pad half filled and the
    // next shows what follows a full PIN.
    select->pinPad()->enterDigit(7);
    select->pinPad()->enterDigit(8);
    select->pinPad()->ok();
    pause(*rig, 1'500);
    snap(*rig, QStringLiteral("13_select_mode"));

    // The mode switch sheet a child opens for itself, and the switch-user view of a parent.
    rig->pins.selectChildOnPc();
    pause(*rig, 1'000);
    // Handed to the sheet by address, so it has to exist for as long as the sheet is open; as a
    // local of main it does.
    const SwitchProfileServices sheetServices { .holder = rig->pins.holder(),
        .hub = *hub.hub,
        .profiles = *hub.profiles,
        .modeRules = *hub.modeRules,
        .actions = *hub.actions,
        .timeBar = timeBar,
        .time = rig->pins.time(),
        .log = LogService::instance() };
    // The avatar and the device match the current ones: the child switches its own mode on the PC
    // it sits at.
    auto* sheet = new SwitchProfileView(MobileSwitchProfileArgs { .showClose = true,
                                            .avatarId = PinFamily::kid,
                                            .deviceId = PinFamily::pc,
                                            .currentAvatarId = PinFamily::kid,
                                            .currentDeviceId = PinFamily::pc },
        &sheetServices);
    WidgetExtension::showInModalBottomSheet(rig->navigator, sheet).then([](std::optional<QVariant>) {});
    snap(*rig, QStringLiteral("14_switch_profile"));
    BlurredPopup::close(sheet);
    // Lets the closed sheet disappear before the user changes under it.
    pause(*rig, 300);
    rig->pins.holder().userId().add(PinFamily::parentUser);
    rig->pins.holder().avatarId().add(PinFamily::parent);
    // User and avatar are published one after the other. The pause lets the streams that depend on
    // them catch up before the view is built.
    pause(*rig, 500);
    const SwitchUserServices switchUser { .holder = rig->pins.holder(),
        .hub = *hub.hub,
        .users = *hub.users,
        .log = LogService::instance(),
        .pins = rig->pins.services.get() };
    auto* switcher = new MobileSwitchUserView(switchUser);
    WidgetExtension::showInModalBottomSheet(rig->navigator, switcher).then([](std::optional<QVariant>) {});
    snap(*rig, QStringLiteral("15_switch_user"));
    BlurredPopup::close(switcher);
    pause(*rig, 300);
    // Frees the first rig and its window before the scenes below build theirs.
    rig.reset();
    snapMainScreens();
    parentConsole();
    snapSignInScreens();
    snapLearningCards();
    // The last scene of a full run. The editors are not in this list and are reached through their
    // own argument.
    snapActivityDialogs();
    return 0;
}
