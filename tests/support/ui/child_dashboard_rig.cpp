#include "support/ui/child_dashboard_rig.h"

#include "foundation/log_service.h"
#include "hub/desktop_service.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "hub/tracking_service.h"
#include "model/allowances.h"
#include "model/day.h"
#include "model/profile.h"
#include "model/time_slot.h"
#include "services/activity_service.h"
#include "support/services/fake_connectivity.h"
#include "ui/child_dashboard/mobile_child_style_dashboard.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/dismissible_toast.h"

namespace zentavo {

namespace {

// Runs after putFamily(), so that these two documents are the ones that stand, and before the hub
// starts, so that its first read sees them.
void allowSessions(PinServicesRig& pins)
{
    const QString family = QStringLiteral("accounts/") + PinFamily::account;
    Profile::Fields mode;
    mode.name = QStringLiteral("School");
    mode.linkedSmartIds = { Avatar::getSmartId(PinFamily::kid) };
    // All seven days with both times at midnight keep the mode open all day, so a session can
    // start whatever moment the test's clock shows.
    mode.timeSlots
        = { TimeSlot({ "mon", "tue", "wed", "thu", "fri", "sat", "sun" }, "00:00:00", "", "00:00:00") };
    pins.hub.put(
        family + QStringLiteral("/profiles/") + PinFamily::mode, Profile(PinFamily::mode, mode).forRequest());
    const Avatar kid = PinFamily::kidAvatar();
    // 7200 seconds are the child's two hours. The same Day serves the whole week, so the weekday
    // of the clock does not matter.
    const Day day(7200, 7200, 300);
    // copyWith() replaces the allowances and keeps the rest of the child's avatar.
    pins.hub.put(family + QStringLiteral("/avatars/") + PinFamily::kid,
        kid.copyWith({ .allowances = Allowances(day, day, day, day, day, day, day) }).forRequest());
}

} // namespace

// Members are built in the order the header declares them, not in the order of this list. `pins`
// and `host` must stay declared ahead of the services that take them. `engine` stays null until
// startFamily().
ChildDashboardRig::ChildDashboardRig(qint64 nowMs)
    : pins(nowMs)
    , desktop(std::make_unique<DesktopService>(host))
    , notifications(LogService::instance(), pins.time(), host)
    , online(std::make_unique<FakeConnectivity>())
    , screenLock(pins.preferences())
    , lifecycle(LogService::instance())
    , timeBar(pins.time())
{
}

// Pages that are already gone have become null in their QPointer, and deleting null does nothing.
ChildDashboardRig::~ChildDashboardRig()
{
    // Screens first: they stop listening to the engine and the hub.
    for (const QPointer<QWidget>& page : openedPages)
        delete page.data();
    // Takes the dashboards from open() too, as they are children of the page. Direct children are
    // enough, since each deletes its own descendants; a recursive list would hold pointers to
    // widgets already deleted.
    for (QWidget* child : pins.window->page()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete child;
    // Done by hand so that the engine goes after the screens but while the hub, the host and the
    // services it was given still exist.
    engine.reset();
}

void ChildDashboardRig::startFamily(bool sessionsAllowed)
{
    pins.putFamily();
    if (sessionsAllowed)
        allowSessions(pins);
    SelectedDependenciesService& hub = pins.startHub();
    pins.selectChildOnPc();
    // Created last, when the hub is running and the child is already selected on the PC.
    engine = std::make_unique<TrackingService>(notifications, LogService::instance(), pins.holder(),
        *pins.hub.actions, *pins.hub.sessions, hub, pins.time(), *pins.hub.modeRules, online, screenLock,
        lifecycle, pins.preferences(), timeBar);
}

ChildDashboardServices ChildDashboardRig::services()
{
    // Logs a view and returns its empty page. Without arguments the entry is the bare name, with
    // no trailing space.
    const auto record = [this](const QString& view, const QString& arguments) {
        opened << (arguments.isEmpty() ? view : view + QLatin1Char(' ') + arguments);
        auto page = std::make_unique<QWidget>();
        page->setObjectName(view);
        page->setMinimumSize(200, 120);
        // Noted before ownership passes to the caller; the QPointer clears itself when the page is
        // deleted.
        openedPages << page.get();
        return page;
    };
    ChildDashboardPages pages;
    pages.chooseBonusesView = [record](const Activity& a) {
        return record(
            QStringLiteral("ChooseBonusesView"), QStringLiteral("true ") + a.id().value_or(QString()));
    };
    // Here the flag follows the id, while the bonuses view has it in front: for activity "a1" the
    // entries are "MobilePreviewActivity a1 true" and "ChooseBonusesView true a1".
    pages.mobilePreviewActivity = [record](const Activity& a) {
        return record(
            QStringLiteral("MobilePreviewActivity"), a.id().value_or(QString()) + QStringLiteral(" true"));
    };
    pages.createActivityChildStyleDialog = [record](const QString& id) {
        return record(QStringLiteral("CreateActivityChildStyleDialog"), id);
    };
    pages.childGoalsScreen
        = [record](const QString& id) { return record(QStringLiteral("ChildGoalsScreenMobileWeb"), id); };
    // Part of the dashboard itself and not a view it opens, so it is neither logged nor closable
    // by closeLast(). The same holds for childStyleCard.
    pages.topBarBalance = [](const QString&) {
        auto balance = std::make_unique<QWidget>();
        balance->setObjectName(QStringLiteral("MobileNewTopBarBalance"));
        balance->setFixedSize(80, 32);
        return balance;
    };
    pages.childStyleExchange
        = [record](const QString& id) { return record(QStringLiteral("MobileChildStyleExchange"), id); };
    pages.childStyleCard = [](const QString&) { return std::make_unique<QWidget>(); };
    pages.childTransactions
        = [record](const QString& id) { return record(QStringLiteral("MobileChildStyleTransactions"), id); };
    // A missing device id still takes its place as an empty string, which leaves two spaces in a
    // row: "SwitchProfileView true av-kid  av-kid pc false".
    pages.switchProfileView = [record](const MobileSwitchProfileArgs& args) {
        const auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
        return record(QStringLiteral("SwitchProfileView"),
            QStringList { flag(args.showClose), args.avatarId, args.deviceId.value_or(QString()),
                args.currentAvatarId, args.currentDeviceId, flag(args.viewOnly) }
                .join(QLatin1Char(' ')));
    };
    pages.switchUserView = [record] { return record(QStringLiteral("MobileSwitchUserView"), QString()); };
    // `tracking` is null when this is called before startFamily().
    return ChildDashboardServices {
        .holder = pins.holder(),
        .hub = *pins.hub.hub,
        .activities = *pins.hub.activities,
        .time = pins.time(),
        .pins = pins.services.get(),
        .tracking = engine.get(),
        .desktop = desktop.get(),
        .pages = std::move(pages),
    };
}

MobileChildStyleDashboard* ChildDashboardRig::open(const QString& avatarId)
{
    // The page owns the dashboard, so callers must not delete it through a second owner. The page
    // is not asked to lay it out, hence the explicit resize.
    auto* dashboard = new MobileChildStyleDashboard(services(), avatarId, pins.window->page());
    dashboard->resize(pins.window->page()->size());
    dashboard->show();
    return dashboard;
}

void ChildDashboardRig::putActivity(const Activity& activity)
{
    pins.hub.put(QStringLiteral("accounts/") + PinFamily::account + QStringLiteral("/activities/")
            + activity.id().value_or(QString()),
        activity.forRequest());
}

// A `slotEnd` of 64800 gives a slot from 0 to 18:00; without one the activity has no time slot at
// all. Times are taken from the rig's clock, so 3,600,000 ms back is an hour before the test's
// now.
Activity ChildDashboardRig::activity(
    const QString& id, const QString& name, ActivityStatusEnum status, std::optional<qint64> slotEnd) const
{
    const qint64 now = pins.hub.clocked.clock.nowMs();
    return Activity(id,
        { .avatarMap = DocumentMap { { Avatar::getSmartId(PinFamily::kid), QStringLiteral("due") } },
            .initialAvatarMap = DocumentMap { { Avatar::getSmartId(PinFamily::kid), QStringLiteral("due") } },
            .belongSmartIds = { Avatar::getSmartId(PinFamily::kid) },
            .createdAt = Timestamp::fromMillisecondsSinceEpoch(now - 3'600'000),
            .instance = ActivityInstance({ .name = name }),
            .lastModifyAt = Timestamp::fromMillisecondsSinceEpoch(now - 3'600'000),
            .reward = ActivityReward(0, 1, 0, 5),
            .status = status,
            .createdBy = PinFamily::parent,
            .timeSlot
            = slotEnd ? std::optional(CalendarTimeSlot(std::nullopt, 0, *slotEnd)) : std::nullopt });
}

QStringList ChildDashboardRig::toasts() const
{
    // Searches from the top-level window, so toasts placed outside the page are found as well.
    QStringList texts;
    for (DismissibleToast* toast : pins.window->window()->findChildren<DismissibleToast*>())
        texts.append(toast->text());
    return texts;
}

bool ChildDashboardRig::closeLast(std::optional<QVariant> result)
{
    // Goes backwards past pages already deleted: with three opened and the last one gone, the
    // second is closed. False means no page was left, or is the popup's own answer.
    for (qsizetype i = openedPages.size() - 1; i >= 0; --i) {
        if (openedPages.at(i))
            return BlurredPopup::close(openedPages.at(i), std::move(result));
    }
    return false;
}

} // namespace zentavo
