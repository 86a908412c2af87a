#pragma once

#include "foundation/document_map.h"
#include "foundation/secure_platform.h"
#include "support/foundation/fake_clock.h"
#include "support/host/fake_native_host.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace zentavo {

class AppStartup;
class DocumentDatabase;
class Outbox;
class ServiceRegistry;

// The whole program started in process as AppStartup runs it (the desktop program, or the web
// build), on the embedded cloud in a temporary data folder, with a fake native host (this PC's
// id fixed across restarts) and one fake clock that a ticker moves in step with real time, so
// the program's own timers fire. A test drives it as a person would: it finds visible controls
// by test id in every window, clicks at their centre (the click lands on whatever is really
// there: a control under an overlay is not reached) and types into them; it reads the route,
// the store through the backend's handle and the outbox, and restarts the program on the same
// folder.
//
//     ProgramRig rig;
//     QVERIFY(rig.start());
//     QVERIFY(rig.waitFor([&] { return rig.route() == DesktopRouter::authRoute; }));
//     QVERIFY(rig.click("tid_switch_to_sign_up"));
//     QVERIFY(rig.type("mobile_tutorial::email", "parent@example.com"));
class ProgramRig {
public:
    // The web build as a production build runs it, or inside the UI test runner (as the web
    // build of every other build type does; its console lines are kept, see console()).
    enum class Build { desktop, web, automationWeb };
    // The settings map the program runs on: the local-development one, or the production one
    // a family's program is built with (which sends locks and the watchdog to the host).
    enum class Settings { development, production };
    static inline const QString deviceId = QStringLiteral("rig-pc");
    // Friday 2 January 2026, 12:50:45 UTC.
    static constexpr qint64 defaultNowMs = 1'767'358'245'000;

    explicit ProgramRig(
        Build build = Build::desktop, qint64 nowMs = defaultNowMs, Settings settings = Settings::development);
    ~ProgramRig();
    ProgramRig(const ProgramRig&) = delete;
    ProgramRig& operator=(const ProgramRig&) = delete;

    // Opens a family folder shared with other programs (before start).
    void setFamilyFolder(const QString& folder) { familyFolder_ = folder; }
    // Makes the program a client of the family's server at that address (before start), as
    // `--server` does (e.g. a FamilyServerRig's).
    void setFamilyServer(const QUrl& url) { server_ = url.toString(); }
    // Starts the program; false (and a test failure) when the start fails.
    bool start();
    // Ends the program and starts it again on the same folder, host and clock.
    bool restart();
    void stop();
    bool running() const { return startup_ != nullptr; }

    // Runs the program (its timers moving with real time) until the condition holds.
    bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20'000);
    // Runs the program this long.
    void wait(int ms);
    // Moves the program's clock this far ahead in short steps, handling what each step posts, as
    // when a person waits through a pause; the test itself does not wait.
    void fastForward(qint64 ms);

    // The top route's name ("/auth", "/main", …), "" before the root has one.
    QString route() const;
    // The visible control of that test id (object name) in any window, or nullptr.
    QWidget* find(const QString& testId) const;
    // Waits until a control of that test id is visible.
    QWidget* waitForControl(const QString& testId, int timeoutMs = 20'000);
    // The first visible test id that starts with the prefix ("tid_user_", a generated id's
    // control), waiting until one shows; "" when none does.
    QString testIdStartingWith(const QString& prefix, int timeoutMs = 20'000);
    // The test ids of the visible controls, in every window (for a test that got lost).
    QStringList visibleTestIds() const;
    // Clicks at the centre of the control, waiting (up to the timeout) for it to show and for
    // nothing to lie over its centre: true when the click reached it; false when it never showed,
    // or when something still lay over it at the end (which then got the click, as it would from
    // a person).
    bool click(const QString& testId, int timeoutMs = 20'000);
    // Clicks the control, then types the text into what took the focus; false when the click
    // did not reach it.
    bool type(const QString& testId, const QString& text, int timeoutMs = 20'000);
    // Types as a keyboard does: each key goes to whatever holds the focus when it is pressed,
    // and the program runs between keys (so a field built again while typing shows what became
    // of the keys). False when nothing held the focus for a key.
    bool keyIn(const QString& text);
    // One key (Enter, Escape…) to whatever holds the focus.
    bool press(Qt::Key key);
    // The widget that holds the keyboard's focus, or nullptr.
    QWidget* focused() const;

    // The program's services (the root's registry); only while running.
    ServiceRegistry& services() const;
    // The backend's own handle on the store (admin), and a document read through it. On a
    // family's server, whose backend holds the store, the program's own handle (the signed-in
    // user's, as the server checks it).
    std::shared_ptr<DocumentDatabase> store() const;
    std::optional<DocumentMap> document(const QString& path) const;
    // The backend's mail outbox.
    Outbox& outbox() const;
    // Gives the member with that e-mail address the staff role (from their next token).
    bool makeStaff(const QString& email);
    // How often the program asked the host to lock the screen, over every start.
    qsizetype lockRequests() const;
    // Whether the running program's last lock or unlock request was a lock (decided by the
    // program; a development build does not send it to the host).
    bool screenLocked() const;
    // What is wrong with the dialogs shown now, one line each ("" for none): a dialog's drawn
    // card (its opaque part) is centred in the window and opaque inside its rounded corners.
    QStringList dialogFaults() const;
    // How many dialogs are shown now.
    qsizetype dialogsShown() const;
    // Whether a dialog shown now still loads: a spinner shows in it.
    bool dialogsLoading() const;
    // Runs the program until the dialogs shown have filled in, as a person waits before looking
    // at one: nothing in them loads any more, and what their data changed is built and laid
    // out. False when one still loads at the timeout.
    bool waitForDialogsFilledIn(int timeoutMs = 5'000);
    // The dialogs shown now that are cut off, one line each: a dialog's card given less room than
    // its layout needs (what does not fit is cut at its edge), or reaching past the window.
    QStringList cutOffInDialogs() const;
    // Gives the member a new password, which ends every sign-in made with the old one.
    bool replacePassword(const QString& email, const QString& password);

    AppStartup* startup() const { return startup_.get(); }
    // The runner's console lines of an automation web build, over every start.
    const QStringList& console() const { return console_; }
    QString dataFolder() const { return folder_.path(); }
    FakeNativeHost& host() { return host_; }
    FakeClock& clock() { return clock_; }

private:
    void tick();

    const Build build_;
    const Settings settings_;
    SecurePlatform::ScopedOverride platform_;
    QTemporaryDir folder_;
    QString familyFolder_;
    QString server_;
    // The settings map before a program on a server moved its addresses there; put back at the end.
    std::optional<DocumentMap> settingsBefore_;
    FakeClock clock_;
    FakeNativeHost host_;
    QTimer ticker_;
    QElapsedTimer sinceTick_;
    std::unique_ptr<AppStartup> startup_;
    QStringList console_;
};

} // namespace zentavo
