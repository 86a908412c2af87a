#include "cloud/document_snapshot.h"
#include "cloud/fault_injector.h"
#include "foundation/log_service.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/user.h"
#include "services/email_service.h"
#include "support/foundation/finish_task.h"
#include "support/ui/feature_screen_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/user_settings/mobile_avatar_settings_view.h"
#include "ui/user_settings/user_settings_services.h"
#include "widgets/layout/material_tab_bar.h"
#include "widgets/layout/material_tabs_new.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/waiting/waiting_screen.h"

#include <QSignalSpy>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

// The per-user settings view: which member and form it shows, its first tab, and what a
// member's deletion writes.
class TestMobileAvatarSettingsView : public QObject {
    Q_OBJECT

    std::unique_ptr<FeatureScreenRig> rig_;
    std::unique_ptr<EmailService> emails_;
    std::unique_ptr<UserSettingsServices> services_;
    MobileAvatarSettingsView* view_ = nullptr;

    WidgetTestWindow& window() { return *rig_->pins.window; }
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }

    void start(bool parent = true)
    {
        rig_->addSecondChild();
        if (parent)
            rig_->startWithParent();
        else
            rig_->startWithChild();
        emails_ = std::make_unique<EmailService>(
            rig_->pins.hub.http, QUrl(QStringLiteral("https://dns.test")), LogService::instance());
        services_ = std::make_unique<UserSettingsServices>(UserSettingsServices {
            .hub = rig_->hub(),
            .holder = rig_->pins.holder(),
            .time = rig_->pins.time(),
            .users = *rig_->pins.hub.users,
            .avatars = *rig_->pins.hub.avatars,
            .profiles = *rig_->pins.hub.profiles,
            .actions = *rig_->pins.hub.actions,
            .store = rig_->pins.hub.provider,
            .preferences = rig_->pins.preferences(),
            .log = LogService::instance(),
            .auth = *rig_->pins.authService,
            .emails = *emails_,
        });
    }
    void open(MobileAvatarSettingsArgs args)
    {
        view_ = new MobileAvatarSettingsView(*services_, std::move(args));
        rig_->show(view_, 700);
        WidgetTestWindow::settle();
    }
    std::optional<DocumentMap> user(const QString& id) const
    {
        return rig_->pins.hub.store.read(QStringLiteral("users"), id);
    }
    std::optional<DocumentMap> avatar(const QString& id) const
    {
        return rig_->pins.hub.store.read(FeatureScreenRig::accountPath(QStringLiteral("avatars")), id);
    }
    qsizetype unlinkRequests() const
    {
        qsizetype count = 0;
        for (const HttpRequest& request : rig_->pins.hub.http.requests())
            count += request.url.path().endsWith(QLatin1String("/unlinkUser")) ? 1 : 0;
        return count;
    }

private Q_SLOTS:
    void init() { rig_ = std::make_unique<FeatureScreenRig>(); }
    void cleanup()
    {
        view_ = nullptr;
        rig_->unmountNavigator();
        services_.reset();
        emails_.reset();
        rig_.reset();
    }

    // An unknown member waits.
    void anUnknownMemberWaits()
    {
        start();
        open(MobileAvatarSettingsArgs { .index = 0, .avatarId = QStringLiteral("nobody") });
        QVERIFY(view_->findChild<WaitingScreen*>());
        QVERIFY(!view_->shown());
    }

    // Without an id the member selected here shows, with neither summary nor delete.
    void theSelectedMemberHasNoSummaryOrDelete()
    {
        start();
        open(MobileAvatarSettingsArgs {});
        QTRY_VERIFY(view_->shown() && view_->shown()->id() == PinFamily::parent);
        QTRY_VERIFY(find(QStringLiteral("settings_close")));
        QVERIFY(!find(QStringLiteral("tid_user_summary")));
        QVERIFY(!find(QStringLiteral("tid_delete_user")));
    }

    // The first tab comes from the argument, clamped to the four tabs.
    void firstTab_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("shown");
        QTest::newRow("negative") << -1 << 0;
        QTest::newRow("details") << 0 << 0;
        QTest::newRow("notifications") << 3 << 3;
        QTest::newRow("beyond") << 7 << 3;
    }
    void firstTab()
    {
        QFETCH(int, index);
        QFETCH(int, shown);
        start();
        open(MobileAvatarSettingsArgs { .index = index, .avatarId = PinFamily::kid });
        QTRY_VERIFY(view_->tabs());
        QCOMPARE(view_->tabs()->selectedIndex(), shown);
        QVERIFY(find(QStringLiteral("tid_user_summary")));
    }

    // Shown as a sheet, the view is as tall as a dialog may be and keeps its place whichever
    // tab is chosen, so the tabs stay under the pointer.
    void theSheetKeepsItsHeightAcrossTabs()
    {
        start();
        window().window()->show();
        view_ = new MobileAvatarSettingsView(
            *services_, MobileAvatarSettingsArgs { .index = 0, .avatarId = PinFamily::kid });
        WidgetExtension::showInModalBottomSheet(window().page(), view_).then([](std::optional<QVariant>) {});
        QTRY_VERIFY(view_->tabs() && view_->isVisible());
        WidgetTestWindow::settle();
        const auto where = [this] { return QRect(view_->mapTo(window().window(), QPoint()), view_->size()); };
        const QRect first = where();
        // As tall as a dialog may be, not as its first tab's wrapped texts want.
        QCOMPARE(view_->parentWidget()->height(), view_->parentWidget()->maximumHeight());
        MaterialTabBar* bar = view_->tabs()->tabBar();
        for (int tab : { 1, 2, 3, 0 }) {
            WidgetTestWindow::click(bar, bar->tabRect(tab).center());
            QTRY_COMPARE(view_->tabs()->selectedIndex(), tab);
            WidgetTestWindow::settle();
            QCOMPARE(where(), first);
        }
    }

    // The route's argument: a map with "index" and "avatarId", anything else tab 0 and no id.
    void routeArgument()
    {
        const MobileAvatarSettingsArgs notifications
            = MobileAvatarSettingsView::argsFrom(QVariantMap { { QStringLiteral("index"), 3 } });
        QCOMPARE(notifications.index, 3);
        QVERIFY(notifications.avatarId.isEmpty());
        const MobileAvatarSettingsArgs both = MobileAvatarSettingsView::argsFrom(
            QVariantMap { { QStringLiteral("index"), 1 }, { QStringLiteral("avatarId"), PinFamily::kid } });
        QCOMPARE(both, (MobileAvatarSettingsArgs { .index = 1, .avatarId = PinFamily::kid }));
        QCOMPARE(MobileAvatarSettingsView::argsFrom(QStringLiteral("3")), MobileAvatarSettingsArgs {});
    }

    // A child at the PC gets its own form, never the tabs.
    void childForm()
    {
        start(false);
        open(MobileAvatarSettingsArgs { .index = 3 });
        QTRY_VERIFY(find(QStringLiteral("settings_child_form")));
        QVERIFY(!view_->tabs());
        QVERIFY(find(QStringLiteral("tid_settings_version")));
    }

    // The signed-in person's own user is refused with a toast alone.
    void ownUserIsRefused()
    {
        start();
        rig_->putInAccount(QStringLiteral("avatars/av-parent-b"),
            PinFamily::parentAvatar()
                .copyWith(Avatar::Changes { .name = QStringLiteral("Alex B") })
                .forRequest());
        // The signed-in person is the parent.
        for (const User& user : rig_->hub().streams().listOfUsers.currentValue().value_or(QList<User> {})) {
            if (user.id() == PinFamily::parentUser)
                rig_->pins.holder().loggedUser().add(user);
        }
        open(MobileAvatarSettingsArgs { .index = 0, .avatarId = QStringLiteral("av-parent-b") });
        QTRY_VERIFY(find(QStringLiteral("tid_delete_user")));
        QTest::mouseClick(find(QStringLiteral("tid_delete_user")), Qt::LeftButton);
        QTRY_COMPARE(rig_->toasts.shown,
            QStringList { QStringLiteral("ERROR global::not_allow_delete_current_logged_user") });
        QVERIFY(!window().find<QWidget>(QStringLiteral("MobileConfirmDialog")));
        QVERIFY(avatar(QStringLiteral("av-parent-b")));
    }

    // Deletion: the person's other members keep the user document and the sign-in; the last
    // one takes both; the action is recorded in the same commit.
    void deletion_data()
    {
        QTest::addColumn<QString>("otherHere");
        QTest::addColumn<QString>("otherFamily");
        QTest::addColumn<bool>("userKept");
        QTest::addColumn<bool>("accountKept");
        QTest::newRow("other member here") << "av-kid-b"
                                           << "" << true << true;
        QTest::newRow("other member in another family") << ""
                                                        << "av-far" << true << false;
        QTest::newRow("last member") << ""
                                     << "" << false << false;
    }
    void deletion()
    {
        QFETCH(QString, otherHere);
        QFETCH(QString, otherFamily);
        QFETCH(bool, userKept);
        QFETCH(bool, accountKept);
        start();
        DocumentMap avatars { { PinFamily::kid, true } };
        DocumentMap accounts { { PinFamily::account, QStringLiteral("member") } };
        if (!otherHere.isEmpty()) {
            avatars.insert(otherHere, true);
            rig_->putInAccount(QStringLiteral("avatars/") + otherHere,
                PinFamily::kidAvatar()
                    .copyWith(Avatar::Changes { .name = QStringLiteral("Sam B") })
                    .forRequest());
        }
        if (!otherFamily.isEmpty()) {
            avatars.insert(otherFamily, true);
            accounts.insert(QStringLiteral("acc-far"), QStringLiteral("member"));
        }
        rig_->pins.hub.put(QStringLiteral("users/") + PinFamily::kidUser,
            DocumentMap { { QStringLiteral("avatarsMap"), avatars },
                { QStringLiteral("accountsMap"), accounts },
                { QStringLiteral("name"), PinFamily::kidUser } });
        rig_->pins.hub.http.reply("POST", rig_->pins.functionUrl(QStringLiteral("unlinkUser")), 200, "true");
        QVERIFY(rig_->settle([this, &avatars] {
            const auto users = rig_->hub().streams().listOfUsers.currentValue();
            if (!users)
                return false;
            for (const User& u : *users) {
                if (u.id() == PinFamily::kidUser)
                    return u.avatarsMap().size() == avatars.size();
            }
            return false;
        }));
        open(MobileAvatarSettingsArgs { .index = 0, .avatarId = PinFamily::kid });
        QTRY_VERIFY(view_->shown());
        QVERIFY(finish(view_->removeMember(*view_->shown())).ok());
        QVERIFY(!avatar(PinFamily::kid));
        const std::optional<DocumentMap> person = user(PinFamily::kidUser);
        QCOMPARE(person.has_value(), userKept);
        QCOMPARE(unlinkRequests(), qsizetype(userKept ? 0 : 1));
        if (person) {
            QVERIFY(!person->value(QStringLiteral("avatarsMap")).toMap().contains(PinFamily::kid));
            QCOMPARE(person->value(QStringLiteral("accountsMap")).toMap().contains(PinFamily::account),
                accountKept);
        }
        bool recorded = false;
        for (const DocumentSnapshot& action :
            rig_->pins.hub.store.readAll(FeatureScreenRig::accountPath(QStringLiteral("actions"))))
            recorded |= action.data()
                            .value(QStringLiteral("reason"))
                            .toString()
                            .startsWith(QStringLiteral("The user 'Sam'"));
        QVERIFY(recorded);
    }

    // A refused sign-in removal or a failed commit changes nothing.
    void failedDeletionChangesNothing_data()
    {
        QTest::addColumn<bool>("unlinkRefused");
        QTest::newRow("sign-in refused") << true;
        QTest::newRow("commit failed") << false;
    }
    void failedDeletionChangesNothing()
    {
        QFETCH(bool, unlinkRefused);
        start();
        rig_->pins.hub.http.reply(
            "POST", rig_->pins.functionUrl(QStringLiteral("unlinkUser")), unlinkRefused ? 403 : 200, "true");
        if (!unlinkRefused)
            rig_->pins.hub.store.store->faults().failNext(FaultInjector::Operation::Write,
                FeatureScreenRig::accountPath(QStringLiteral("avatars")),
                QStringLiteral("permission-denied"));
        open(MobileAvatarSettingsArgs { .index = 0, .avatarId = PinFamily::kid });
        QTRY_VERIFY(view_->shown());
        QVERIFY(!finish(view_->removeMember(*view_->shown())).ok());
        QVERIFY(avatar(PinFamily::kid));
        QVERIFY(user(PinFamily::kidUser));
    }
};

QTEST_MAIN(TestMobileAvatarSettingsView)
#include "test_mobile_avatar_settings_view.moc"
