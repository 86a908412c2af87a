/*
 * Starts the state hub over an embedded store with a chosen family member selected, shows widgets
 * or the desktop routes in a test window, and fills the service structs that feature screens take.
 * A start writes the family, starts the hub, selects the avatar and then waits for the streams;
 * the struct builders use the running hub, so they come after it. Services the rig makes itself
 * are created on first use and kept, so later calls share them. The time zone and the navigation
 * service are shared by the whole process, and the destructor resets what the rig changed there.
 */
#include "support/ui/feature_screen_rig.h"

#include "services/uuid_service.h"

#include "cloud/document_store.h"
#include "cloud/sqlite_document_store.h"
#include "foundation/current_time_zone.h"
#include "foundation/language_state.h"
#include "foundation/localisation_payload.h"
#include "foundation/log_service.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/action_service.h"
#include "services/app_category_service.h"
#include "services/application_service.h"
#include "services/learning_cards_service.h"
#include "services/mobile_app_rating_service.h"
#include "services/mode_rule_service.h"
#include "services/user_service.h"
#include "services/uuid_service.h"
#include "widgets/navigation/navigation_service.h"

#include <QHBoxLayout>
#include <QTimeZone>
#include <QVBoxLayout>

namespace zentavo {

FeatureScreenRig::FeatureScreenRig(qint64 nowMs)
    : pins(nowMs)
{
    // The zone is process-wide, so the rig begins by dropping one that an earlier test may have
    // set.
    CurrentTimeZone::reset();
}

FeatureScreenRig::~FeatureScreenRig()
{
    // This runs while the members are still alive: the router works on the holder inside pins, and
    // the navigation service must let go of the navigator before it is destroyed.
    unmountNavigator();
    if (zoneChanged_)
        CurrentTimeZone::reset();
}

SelectedDependenciesService& FeatureScreenRig::hub() const
{
    return *pins.hub.hub;
}

SelectedDependenciesService& FeatureScreenRig::startWithParent()
{
    return startSelected(PinFamily::parentUser, PinFamily::parent);
}

SelectedDependenciesService& FeatureScreenRig::startWithChild(const QString& avatarId)
{
    // Any id but the second child's is paired with the first child's user.
    return startSelected(
        avatarId == PinFamily::secondKid ? PinFamily::secondKidUser : PinFamily::kidUser, avatarId);
}

SelectedDependenciesService& FeatureScreenRig::startSelected(const QString& userId, const QString& avatarId)
{
    pins.putFamily();
    // The last point at which addSecondChild() has an effect; the family is not written again
    // after this.
    if (secondChild_)
        pins.putSecondChild();
    SelectedDependenciesService& started = pins.startHub();
    pins.selectOnPc(userId, avatarId);
    // The selected avatar is checked by id, because a value on that stream need not be the avatar
    // just selected. For the lists, delivery is enough, so a family without devices passes.
    const bool ready = settle([&started, &avatarId] {
        const HubStreams& streams = started.streams();
        const std::optional<Avatar>& selected = streams.selectedAvatar.currentValue();
        return streams.selectedAccount.currentValue().has_value()
            && streams.listOfAvatars.currentValue().has_value() && selected && selected->id() == avatarId
            && streams.selectedUser.currentValue().has_value()
            && streams.listOfDevices.currentValue().has_value();
    });
    if (!ready)
        qFatal("the hub did not deliver the family");
    return started;
}

QString FeatureScreenRig::accountPath(const QString& path)
{
    // "avatars/c2" becomes "accounts/", the family's account id and "/avatars/c2".
    return QStringLiteral("accounts/") + PinFamily::account + QLatin1Char('/') + path;
}

void FeatureScreenRig::putInAccount(const QString& path, const DocumentMap& data)
{
    pins.hub.put(accountPath(path), data);
}

void FeatureScreenRig::useClockChangeZone()
{
    CurrentTimeZone::setZone(QTimeZone(clockChangeZone.toLatin1()));
    // The destructor resets the zone only when this is set.
    zoneChanged_ = true;
}

FaultInjector& FeatureScreenRig::faults()
{
    return pins.hub.store.store->faults();
}

void FeatureScreenRig::pinEnglish()
{
    // If the bundled payload does not parse, the texts in place stay as they are.
    if (const std::optional<LocalisationTable> english
        = LocalisationPayload::parse(LocalisationPayload::bundledEnglishPayload(), LangEnum::EN))
        LanguageState::replaceDefaultLocalisations(*english);
}

void FeatureScreenRig::show(QWidget* widget, int width)
{
    QWidget* page = pins.window->page();
    // A layout on the page means that something has been shown already. A widget takes only one
    // layout, so the existing one is extended.
    if (page->layout()) {
        // A later widget joins the ones shown before (a dialog's page over a screen).
        widget->setParent(page);
        widget->setFixedWidth(width);
        page->layout()->addWidget(widget);
        // setParent() hides the widget it moves, so it must be shown again although the window is
        // already open.
        widget->show();
        testing::WidgetTestWindow::settle();
        return;
    }
    // The stretches to the right and below take up the spare room, which keeps the widget at the
    // top left at its set width. Later widgets are added to this same outer layout, after the
    // lower stretch.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addWidget(widget);
    widget->setFixedWidth(width);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    pins.window->window()->show();
    testing::WidgetTestWindow::settle();
}

void FeatureScreenRig::mountNavigator(DesktopPages pages)
{
    GlobalDataHolder& ids = pins.holder();
    router = std::make_unique<DesktopRouter>(ids, std::move(pages));
    // The callback looks up the router each time a route is generated, so the router has to
    // outlive the navigator.
    navigator = std::make_unique<Navigator>(
        [this](const RouteSettings& settings) { return router->generateRoute(settings); });
    GlobalDataHolder* const held = &ids;
    // The lambda copies the holder's pointer and so does not depend on this function's local
    // reference.
    NavigationService::instance().mount(navigator.get(), [held] { return held; });
    ids.desktopSection().add(GlobalDataHolder::DesktopSection(DesktopRouter::mainRoute, DocumentMap()));
}

void FeatureScreenRig::unmountNavigator()
{
    // The service is detached first, so that it never points at a destroyed navigator. The method
    // may run twice, once from a test and again from the destructor: with both pointers empty, the
    // rest does nothing.
    NavigationService::instance().mount(nullptr, {});
    // The window does not own the navigator: take it out before either goes.
    if (navigator)
        navigator->setParent(nullptr);
    // The navigator's route callback uses the router, hence this order.
    navigator.reset();
    router.reset();
}

void FeatureScreenRig::showNavigator()
{
    QWidget* page = pins.window->page();
    // Needs mountNavigator() first and a page without a layout, so it takes the place of a first
    // show(). A widget shown later joins below the navigator.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the page the navigator's parent, although the rig's pointer still owns it;
    // unmountNavigator() undoes this before deleting.
    layout->addWidget(navigator.get());
    pins.window->window()->show();
}

QString FeatureScreenRig::section() const
{
    const std::optional<GlobalDataHolder::DesktopSection>& current
        = pins.hub.holder->desktopSection().currentValue();
    if (!current)
        return QStringLiteral("none");
    return current->first() + QLatin1Char(' ') + DocumentValue(current->last()).toString();
}

QString FeatureScreenRig::topPage() const
{
    // Without a navigator, or with no page on it, the name is an empty string.
    const QWidget* page = navigator ? navigator->currentPage() : nullptr;
    return page ? page->objectName() : QString();
}

ParentHomeServices FeatureScreenRig::parentHomeServices()
{
    return ParentHomeServices {
        .hub = hub(),
        .holder = pins.holder(),
        .time = pins.time(),
        .users = *pins.hub.users,
        .activities = *pins.hub.activities,
        .log = LogService::instance(),
        .pins = pins.services.get(),
    };
}

ChildDetailsServices FeatureScreenRig::childDetailsServices()
{
    // Created once and kept, so the pointer handed out stays valid for as long as the rig lives
    // and every struct counts on the same service. It follows the hub's selected user, so the hub
    // must exist by now.
    if (!rating_)
        rating_ = std::make_unique<MobileAppRatingService>(hub().streams().selectedUser, *pins.hub.users,
            pins.time(), MobileAppRatingService::Facilities {});
    return ChildDetailsServices {
        .hub = hub(),
        .holder = pins.holder(),
        .time = pins.time(),
        .modeRules = *pins.hub.modeRules,
        .calendars = pins.hub.calendars,
        .actions = *pins.hub.actions,
        .activities = *pins.hub.activities,
        .sessions = *pins.hub.sessions,
        .log = LogService::instance(),
        .rating = rating_.get(),
    };
}

SessionsServices FeatureScreenRig::sessionsServices()
{
    // The file chooser is the fake one inside pins.hub, so a test can look at the same object that
    // the export used.
    return SessionsServices {
        .hub = hub(),
        .holder = pins.holder(),
        .time = pins.time(),
        .sessions = *pins.hub.sessions,
        .actions = *pins.hub.actions,
        .uuids = UUIDService::instance(),
        .log = LogService::instance(),
        .files = &files,
    };
}

ChildGoalsServices FeatureScreenRig::childGoalsServices()
{
    return ChildGoalsServices {
        .hub = hub(), .holder = pins.holder(), .unlockedGoals = *pins.hub.unlockedGoals, .time = pins.time()
    };
}

ActivityDialogsServices FeatureScreenRig::activityDialogsServices()
{
    // The rating service is the child summary's: both count approvals on the same person.
    const ChildDetailsServices details = childDetailsServices();
    // Only the rating pointer is taken from the details struct. The rig owns the service, so the
    // pointer outlives that local struct.
    return ActivityDialogsServices {
        .hub = hub(),
        .holder = pins.holder(),
        .time = pins.time(),
        .activities = *pins.hub.activities,
        .bonuses = *pins.hub.bonuses,
        .rewards = *pins.hub.rewards,
        .uuids = UUIDService::instance(),
        .rating = details.rating,
    };
}

LearningCardsServices FeatureScreenRig::learningCardsServices()
{
    if (!cards_)
        cards_ = std::make_unique<LearningCardsService>(*pins.hub.accounts, pins.preferences(), nullptr);
    return LearningCardsServices { .hub = hub(), .cards = *cards_, .log = LogService::instance() };
}

ModeRulesServices FeatureScreenRig::modeRulesServices()
{
    // Called only to make sure that cards_ exists, since it is dereferenced below; the returned
    // struct is dropped.
    learningCardsServices();
    return ModeRulesServices {
        .hub = hub(),
        .time = pins.time(),
        .modeRules = *pins.hub.modeRules,
        .actions = *pins.hub.actions,
        .learningCards = *cards_,
        .uuids = UUIDService::instance(),
        .log = LogService::instance(),
    };
}

ModesServices FeatureScreenRig::modesServices()
{
    // One check covers both services, as they are always created together. They are declared after
    // pins and so are destroyed before the provider they were built on.
    if (!appCategories_) {
        applications_ = std::make_unique<ApplicationService>(pins.hub.provider, LogService::instance());
        // The callback ignores its bytes and string and answers false, so nothing the service
        // passes to it goes any further.
        appCategories_ = std::make_unique<AppCategoryService>(pins.hub.provider, *pins.hub.holder,
            LogService::instance(), files, [](QByteArray, QString) -> QCoro::Task<bool> { co_return false; });
    }
    return ModesServices {
        .hub = hub(),
        .holder = pins.holder(),
        .time = pins.time(),
        .profiles = *pins.hub.profiles,
        .modeRules = *pins.hub.modeRules,
        .actions = *pins.hub.actions,
        .uuids = UUIDService::instance(),
        .log = LogService::instance(),
        .appCategories = *appCategories_,
        .lists = AppListsServices {
            .hub = hub(),
            .applications = *applications_,
            .log = LogService::instance(),
            .time = pins.time(),
        },
        .http = pins.hub.http,
        .preferences = pins.preferences(),
        .urls = urls,
    };
}

} // namespace zentavo
