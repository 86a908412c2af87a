#pragma once

#include "foundation/document_map.h"
#include "model/device_usage_type.h"

#include <QString>
#include <functional>

namespace zentavo {

class ProgramRig;

// Roads through the started program, each from the screen the one before ends on, driven as a
// person would; each returns false (with a warning naming the control it missed) when the
// program did not let it through. A screen that lands adds its own road here.
class ProgramRoads {
public:
    static inline const QString email = QStringLiteral("parent@example.com");
    static inline const QString childName = QStringLiteral("Mia");
    static inline const QString unlockPin = QStringLiteral("4321");
    static inline const QString parentPin = QStringLiteral("2580");

    // From the sign-in screen: the e-mail sign-up, to the wizard.
    static bool signUpByEmail(ProgramRig& rig, const QString& address = email);
    // Through the sign-up wizard with one child, to the registration of this PC.
    static bool finishWizardWithOneChild(ProgramRig& rig, const QString& name = childName);
    // The web build: the route typed into the address line, as a person opens an address.
    static bool openWebAddress(ProgramRig& rig, const QString& route);
    // The web build, from the sign-in screen: sign-up and the wizard with one child, to the
    // page that waits for a first device, then the parent's console by its address ("/main").
    static bool newFamilyToWebConsole(ProgramRig& rig);
    // The registration of this PC, who uses it chosen on the carousel (its first card, only
    // parents, unless told otherwise), to the choice of user.
    static bool setUpThisPc(ProgramRig& rig, DeviceUsageType usage = DeviceUsageType::ONLY_PARENT);
    // The choice of the child and a mode on this PC, to the child's dashboard.
    static bool chooseChild(ProgramRig& rig, const QString& name = childName);
    // The road of a new family: sign-up, wizard, this PC, the child's dashboard.
    static bool newFamilyToChildDashboard(ProgramRig& rig);
    // From the parent's home: the child card's menu blocks the child for 30 minutes.
    static bool blockChildFromHomeCard(ProgramRig& rig, const QString& name = childName);
    // The choice of the parent on this PC, to the parent's home (through the code mailed to
    // the parent and a new PIN, where the PC asks the parent to prove it first).
    static bool chooseParent(ProgramRig& rig);
    // From a child's dashboard: "Change user" and the parent's row, through the parent's
    // proof (the PIN, or for a parent without one the mailed code and a new PIN), until the
    // parent's home shows.
    static bool changeUserToParent(ProgramRig& rig);
    // Through the parent's home's coach tour, when it shows, to its end.
    static bool finishCoachTour(ProgramRig& rig);
    // The road of a new family to the parent's home, its coach tour done.
    static bool newFamilyToParentHome(ProgramRig& rig);
    // In the web build, from the sign-in screen: a member of staff signs up (their own family
    // taken as set up), is given the staff role and starts the program again, to the console's
    // families ("/accounts"). Gives the staff member's own account id, or "" when blocked.
    static QString newStaffToConsole(ProgramRig& rig, const QString& address);
    // In the staff console: the side bar's entry of the route ("/quizzes_super", "/testing"…),
    // until the frame shows that page's body.
    static bool openConsolePage(ProgramRig& rig, const QString& route);
    // A click on the control of that test id; false, with a warning listing the controls
    // shown, when it never came or something lay over it.
    static bool clickOrTell(ProgramRig& rig, const QString& id);
    // The control of that test id shown; false, with a warning listing the controls shown.
    static bool waitOrTell(ProgramRig& rig, const QString& id);
    // Tab pressed, as a person without a mouse does, until the control of that test id (or
    // something inside it) holds the focus; false (with a warning) when Tab never reaches it.
    static bool tabTo(ProgramRig& rig, const QString& testId);
    // The code in the newest mail to the address, or "".
    static QString mailedCode(ProgramRig& rig, const QString& address = email);
    // The letters of the PIN verification code in the newest mail to the address, or "".
    static QString mailedPinCode(ProgramRig& rig, const QString& address = email);
    // From the child's dashboard: the first activity offered to complete, through the bonus
    // chooser with the count stepped up to `times`, until the chooser has closed. Gives the
    // activity's name, or "" when the road was blocked.
    static QString completeFirstActivity(ProgramRig& rig, int times = 1);
    // The child's avatar id of that name in the family of `address`, or "".
    static QString childAvatarId(
        ProgramRig& rig, const QString& name = childName, const QString& address = email);
    // The parent's avatar id in the family of `address`, or "".
    static QString parentAvatarId(ProgramRig& rig, const QString& address = email);

private:
    // The wizard with one child, until the route it leads to.
    static bool wizardWithOneChild(ProgramRig& rig, const QString& name, const QString& after);
    static QString avatarWhere(
        ProgramRig& rig, const QString& address, const std::function<bool(const DocumentMap&)>& matches);
};

} // namespace zentavo
