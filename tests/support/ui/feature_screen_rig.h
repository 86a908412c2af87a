#pragma once

#include "support/foundation/fake_file_chooser.h"
#include "support/foundation/fake_url_opener.h"
#include "support/foundation/scoped_localisations.h"
#include "support/widgets/pin_services_rig.h"
#include "support/widgets/recording_screen_openers.h"
#include "support/widgets/recording_toasts.h"
#include "ui/activities/activity_dialogs_services.h"
#include "ui/child_dashboard/child_goals_services.h"
#include "ui/child_details/child_details_services.h"
#include "ui/learning_cards/learning_cards_services.h"
#include "ui/mode_rules/mode_rules_services.h"
#include "ui/modes/modes_services.h"
#include "ui/parent_home/parent_home_services.h"
#include "ui/sessions/sessions_services.h"
#include "widgets/navigation/desktop_pages.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/navigator.h"

#include <QDate>
#include <functional>
#include <memory>

namespace zentavo {

class AppCategoryService;
class ApplicationService;
class FaultInjector;
class LearningCardsService;
class MobileAppRatingService;

// What a feature screen's test needs, in one object: the family of the PIN rig (PinFamily) on
// its embedded store with the state hub, the fake clock in UTC (no daylight saving), texts that
// read "page::key", recording screen openers and toasts, a fake URL opener and file chooser, the
// test window, the desktop routes over named pages on the navigation service, and the services
// structs of the feature screens filled as the program's registry fills them. Everything it
// installs goes back when it goes.
struct FeatureScreenRig {
    // A day on which the clock-change zone moves its clocks an hour forward (02:00 → 03:00).
    static inline const QString clockChangeZone = QStringLiteral("Europe/Berlin");
    static QDate clockChangeDay() { return QDate(2026, 3, 29); }

    explicit FeatureScreenRig(qint64 nowMs = PinServicesRig::defaultNowMs);
    ~FeatureScreenRig();
    FeatureScreenRig(const FeatureScreenRig&) = delete;
    FeatureScreenRig& operator=(const FeatureScreenRig&) = delete;

    // Before a start: the family gets a second child (PinFamily::secondKid).
    void addSecondChild() { secondChild_ = true; }
    // Writes the family and starts the hub with the parent, or a child, selected on this PC;
    // returns once the hub has delivered the account, the avatars, the user and the devices.
    SelectedDependenciesService& startWithParent();
    SelectedDependenciesService& startWithChild(const QString& avatarId = PinFamily::kid);
    SelectedDependenciesService& hub() const;

    // Puts a document under the family's account ("avatars/c2", …).
    void putInAccount(const QString& path, const DocumentMap& data);
    static QString accountPath(const QString& path);

    FakeClock& clock() { return pins.clock(); }
    // The current zone becomes the clock-change zone until the rig goes.
    void useClockChangeZone();
    // Runs the event loop until the condition holds (the store's deliveries).
    bool settle(const std::function<bool()>& condition) { return pins.hub.settle(condition); }
    // Moves the fake clock in steps until the condition holds.
    bool advanceUntil(const std::function<bool()>& condition, qint64 stepMs = 50, int steps = 2000)
    {
        return pins.advanceUntil(condition, stepMs, steps);
    }
    FaultInjector& faults();
    // The shipped English texts in place of "page::key".
    void pinEnglish();

    // Puts `widget` on the test window's page, `width` wide, and shows the window; a later
    // widget joins the ones shown before.
    void show(QWidget* widget, int width);
    // Mounts the desktop routes over these pages on the navigation service, on the section
    // "/main"; showNavigator() puts the navigator in the test window.
    void mountNavigator(DesktopPages pages);
    void showNavigator();
    // Takes the navigator down (before the services its pages read go).
    void unmountNavigator();
    // The section on the holder's stream: "<route> <arguments as text>", or "none".
    QString section() const;
    // The object name of the navigator's top page ("avatarDetails c1", …).
    QString topPage() const;

    // The feature screens' services, as the program's registry fills them (after a start).
    ParentHomeServices parentHomeServices();
    ChildDetailsServices childDetailsServices();
    ChildGoalsServices childGoalsServices();
    LearningCardsServices learningCardsServices();
    ModeRulesServices modeRulesServices();
    // The mode screens' services; the apps tab's categories and app lists over the family's
    // store, the web tab over the fake HTTP client and URL opener.
    ModesServices modesServices();
    // The sessions views' services; the CSV export goes to the fake file chooser.
    SessionsServices sessionsServices();
    ActivityDialogsServices activityDialogsServices();

    PinServicesRig pins;
    testing::ScopedLocalisations texts;
    ScopedSharedUrlOpener sharedUrls { pins.urls };
    FakeUrlOpener& urls = pins.urls;
    FakeFileChooser& files = pins.hub.fileChooser;
    RecordingScreenOpeners openers;
    RecordingToasts toasts;
    std::unique_ptr<DesktopRouter> router;
    std::unique_ptr<Navigator> navigator;

private:
    SelectedDependenciesService& startSelected(const QString& userId, const QString& avatarId);

    bool secondChild_ = false;
    bool zoneChanged_ = false;
    std::unique_ptr<MobileAppRatingService> rating_;
    std::unique_ptr<LearningCardsService> cards_;
    std::unique_ptr<ApplicationService> applications_;
    std::unique_ptr<AppCategoryService> appCategories_;
};

} // namespace zentavo
