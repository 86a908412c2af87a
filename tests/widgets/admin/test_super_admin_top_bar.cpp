/*
 * Runs the staff bar against a real hub and an in-memory family account, and checks its badges,
 * time zone, name, user section and restore button. Tests change the account through putAccount(),
 * which writes to the store and waits for the hub to pass the change on, and then build the bar
 * with showBar(). Restoring goes the full way: click, confirm dialog, write to the store, toast,
 * and the bar updating itself from the hub.
 */
#include "cloud/fault_injector.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/timestamp.h"
#include "hub/global_data_holder.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "support/widgets/pin_services_rig.h"
#include "widgets/admin/super_admin_top_bar.h"
#include "widgets/badges/status_badge.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/overlay/dismissible_toast.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace zentavo;

namespace {

// A qint64, so that days * kDayMs is worked out in 64 bits; in a 32-bit int, 25 days would already
// overflow.
constexpr qint64 kDayMs = 24 * 3600 * 1000;

QString text(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

} // namespace

// The staff bar over the PIN family ("Family"), the clock at 2 January 2026, 12:50 UTC.
class TestSuperAdminTopBar : public QObject {
    Q_OBJECT

    std::unique_ptr<PinServicesRig> rig_;
    // Built from parts of rig_, so it must be made after the rig and released before it.
    std::unique_ptr<SuperAdminTopBar::Services> services_;

    // Writes the family's account with these changes and waits until the hub holds them.
    void putAccount(const DocumentMap& changes)
    {
        // Starts from the stored document and replaces the given keys, so the rest of the family's
        // account stays as it was.
        DocumentMap account = *rig_->hub.store.read(QStringLiteral("accounts"), PinFamily::account);
        for (const QString& key : changes.keys())
            account.insert(key, changes.value(key));
        ValueStreamController<Account>& held = rig_->hub.hub->streams().selectedAccount;
        int delivered = 0;
        const auto handle = held.listen([&delivered](const std::optional<Account>&) { ++delivered; });
        // Read after listen(), so that a value delivered while subscribing is not mistaken for the
        // change. The wait below then needs a delivery made after the write.
        const int before = delivered;
        rig_->hub.put(QStringLiteral("accounts/") + PinFamily::account, account);
        const bool arrived = rig_->hub.settle([&delivered, before] { return delivered > before; });
        // The listener holds a reference to the local counter, so it has to go before this method
        // returns. That is also why the QVERIFY comes last: it returns at once when it fails.
        held.removeListener(handle);
        QVERIFY(arrived);
    }

    // Negative days lie in the past. The count starts from the rig's clock and not the system's,
    // so day counts in tooltips stay exact.
    Timestamp daysFromNow(int days) const
    {
        return Timestamp::fromMillisecondsSinceEpoch(rig_->clock().nowMs() + days * kDayMs);
    }

    // With true the bar shows the account, with false the logged-in user. The page is its parent,
    // but the caller's unique_ptr deletes it at the end of the test, before cleanup() takes the
    // window down.
    std::unique_ptr<SuperAdminTopBar> showBar(bool accountView = true)
    {
        auto bar = std::make_unique<SuperAdminTopBar>(accountView, *services_, rig_->window->page());
        bar->resize(1200, SuperAdminTopBar::barHeight);
        bar->show();
        testing::WidgetTestWindow::settle();
        return bar;
    }

    // Searches the whole window, because toasts are not children of the bar.
    QStringList toasts() const
    {
        QStringList shown;
        for (DismissibleToast* toast : rig_->window->window()->findChildren<DismissibleToast*>())
            shown.append(toast->text());
        return shown;
    }

    // Null means that the bar offers no restoring. The family's name is part of the object name,
    // so this finds the button for "Family" only.
    QToolButton* restoreButton(SuperAdminTopBar& bar) const
    {
        return bar.findChild<QToolButton*>(QStringLiteral("tid_super_admin_resume_account_Family"));
    }

    void answerRestore(bool confirm)
    {
        MobileConfirmDialog* dialog = nullptr;
        // The dialog may open some time after the click, so the search is repeated until it finds
        // one.
        QTRY_VERIFY((dialog = rig_->window->window()->findChild<MobileConfirmDialog*>()));
        testing::WidgetTestWindow::click(confirm ? dialog->confirmButton() : dialog->cancelButton());
    }

private Q_SLOTS:
    void init()
    {
        // This setting is shared by the whole process, so it is made before anything of the rig
        // exists, and cleanup() takes it back for the next test.
        AppSharedPreferences::setEnvForTesting(
            DocumentMap { { QStringLiteral("buildType"), QStringLiteral("prod") } });
        rig_ = std::make_unique<PinServicesRig>();
        rig_->putFamily();
        rig_->startHub();
        // Choosing the account makes the hub load it, which takes a while. Tests may begin once
        // the stream holds a value, because the bar reads the account from there.
        rig_->holder().publishAccountId(PinFamily::account);
        QVERIFY(rig_->hub.settle(
            [this] { return rig_->hub.hub->streams().selectedAccount.currentValue().has_value(); }));
        services_ = std::make_unique<SuperAdminTopBar::Services>(SuperAdminTopBar::Services {
            .holder = rig_->holder(),
            .hub = *rig_->hub.hub,
            .time = rig_->time(),
            .accounts = *rig_->hub.accounts,
        });
    }

    void cleanup()
    {
        // The reverse of the order in init(), since the services point into the rig.
        services_.reset();
        rig_.reset();
        AppSharedPreferences::setEnvForTesting(std::nullopt);
    }

    void badgesTellTheFamilysState_data()
    {
        QTest::addColumn<bool>("softDeleted");
        QTest::addColumn<int>("suspendedInDays");
        QTest::addColumn<QStringList>("badges");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<bool>("restorable");
        const QString paused = text("page_accounts", "paused_days");
        const QString willPause = text("page_accounts", "will_pause_days");
        // Soft deletion wins over suspension: one badge, no restore button, and a tooltip with the
        // 5 days since deletion rather than the 3 since suspension.
        QTest::newRow("soft-deleted and suspended")
            << true << -3 << QStringList { "SOFT DELETED" }
            << StringExtensions::inject(text("page_accounts", "soft_deleted_days"), 5) << false;
        // A suspension still to come already has the badge and can be restored, but its tooltip
        // uses the "will pause" text.
        QTest::newRow("suspension tomorrow")
            << false << 1 << QStringList { "SUSPENDED" } << StringExtensions::inject(willPause, 1) << true;
        // Day 0 counts as already paused and not as still to come.
        QTest::newRow("suspension today")
            << false << 0 << QStringList { "SUSPENDED" } << StringExtensions::inject(paused, 0) << true;
        // The stored date is three days back, and the tooltip gives the distance as a positive 3.
        QTest::newRow("suspension three days ago")
            << false << -3 << QStringList { "SUSPENDED" } << StringExtensions::inject(paused, 3) << true;
    }
    void badgesTellTheFamilysState()
    {
        QFETCH(bool, softDeleted);
        QFETCH(int, suspendedInDays);
        QFETCH(QStringList, badges);
        QFETCH(QString, tooltip);
        QFETCH(bool, restorable);
        DocumentMap changes { { QStringLiteral("suspendedAt"), daysFromNow(suspendedInDays) } };
        if (softDeleted)
            changes.insert(QStringLiteral("softDeletedAt"), daysFromNow(-5));
        putAccount(changes);
        const auto bar = showBar();
        QCOMPARE(bar->badges(), badges);
        // A badge's object name is its own text, so the expected text also serves to find it.
        QCOMPARE(bar->findChild<StatusBadge*>(badges.first())->toolTip(), tooltip);
        QCOMPARE(restoreButton(*bar) != nullptr, restorable);
    }

    void sandboxAndOnboardingHaveBadges()
    {
        // Neither flag hides the other, and the comparison fixes their order as well.
        putAccount({ { QStringLiteral("sandBox"), true }, { QStringLiteral("autoGenerated"), true } });
        const auto bar = showBar();
        QCOMPARE(bar->badges(), (QStringList { "SANDBOX", "ONBOARDING" }));
    }

    void theZoneShowsItsCity_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("city");
        QTest::addColumn<bool>("known");
        // The city is the part after the slash with underscores turned into spaces. A zone without
        // a slash is shown whole, as "UTC" in the next row.
        QTest::newRow("two words") << "America/New_York"
                                   << "New York" << true;
        QTest::newRow("without a slash") << "UTC"
                                         << "UTC" << true;
        // A zone that does not exist still gets its city name, but its tooltip has "N/A" in place
        // of the time.
        QTest::newRow("unknown") << "Mars/Olympus_Mons"
                                 << "Olympus Mons" << false;
    }
    void theZoneShowsItsCity()
    {
        QFETCH(QString, zone);
        QFETCH(QString, city);
        QFETCH(bool, known);
        QCOMPARE(SuperAdminTopBar::timezoneCity(zone), city);
        putAccount({ { QStringLiteral("timezone"), zone } });
        const auto bar = showBar();
        auto* label = bar->findChild<QLabel*>(QStringLiteral("super_admin_timezone"));
        QCOMPARE(label->text(), city);
        // The tooltip keeps the full zone name that the label shortens. The time itself is not
        // compared, just whether it is missing.
        QVERIFY(label->toolTip().startsWith(
            QStringLiteral("Timezone: ") + zone + QStringLiteral("\nCurrent time: ")));
        QCOMPARE(label->toolTip().endsWith(QStringLiteral("N/A")), !known);
    }

    void withoutAnAccountItSaysSo()
    {
        // Put straight into the stream and not through the store, which leaves the bar with a hub
        // that holds no account.
        rig_->hub.hub->streams().selectedAccount.add(std::nullopt);
        const auto bar = showBar();
        QVERIFY(bar->findChild<QToolButton*>(QStringLiteral("tid_super_admin_account_name")) == nullptr);
        bool found = false;
        // The text is looked for among all labels, since this test knows it by its wording and not
        // by an object name.
        for (QLabel* label : bar->findChildren<QLabel*>())
            found = found || label->text() == SuperAdminTopBar::noAccountText;
        QVERIFY(found);
    }

    void theNameCopiesTheAccountId()
    {
        const auto bar = showBar();
        testing::WidgetTestWindow::click(
            bar->findChild<QToolButton*>(QStringLiteral("tid_super_admin_account_name")));
        // The button shows the family's name, but what lands on the clipboard is the account's id.
        QCOMPARE(QGuiApplication::clipboard()->text(), PinFamily::account);
    }

    void theUserSectionShowsTheEmailOnlyWhenThere_data()
    {
        QTest::addColumn<std::optional<QString>>("email");
        // An empty address and a missing one are separate rows because the bar must treat them
        // alike: no label in either case.
        QTest::newRow("with e-mail") << std::optional<QString>("staff@example.com");
        QTest::newRow("empty e-mail") << std::optional<QString>("");
        QTest::newRow("no e-mail") << std::optional<QString>();
    }
    void theUserSectionShowsTheEmailOnlyWhenThere()
    {
        QFETCH(std::optional<QString>, email);
        const auto bar = showBar(false);
        // No user is logged in yet, so the section starts without a logout button. The bar already
        // exists when the user is added below and has to pick the user up by itself.
        QVERIFY(!bar->findChild<QToolButton*>(QStringLiteral("tid_super_admin_logout")));
        // Takes the fields of a ready-made account manager and changes name and e-mail, so the
        // remaining fields keep usable values.
        User::Fields fields = User::getInstance(QStringLiteral("staff"), UserType::ACCOUNT_MANAGER).fields();
        fields.name = QStringLiteral("Staff");
        fields.email = email;
        rig_->holder().loggedUser().add(User(QStringLiteral("staff"), fields));
        testing::WidgetTestWindow::settle();
        QVERIFY(bar->findChild<QToolButton*>(QStringLiteral("tid_super_admin_logout")));
        QLabel* shown = bar->findChild<QLabel*>(QStringLiteral("super_admin_user_email"));
        QCOMPARE(shown != nullptr, email && !email->isEmpty());
    }

    void restoringWritesThenTells()
    {
        putAccount({ { QStringLiteral("suspendedAt"), daysFromNow(-1) } });
        const auto bar = showBar();
        // The first round is cancelled: no toast may appear, and suspendedAt must still be a
        // timestamp in the store.
        testing::WidgetTestWindow::click(restoreButton(*bar));
        answerRestore(false);
        QVERIFY(toasts().isEmpty());
        QVERIFY(rig_->hub.store.read(QStringLiteral("accounts"), PinFamily::account)
                    ->value("suspendedAt")
                    .isTimestamp());

        testing::WidgetTestWindow::click(restoreButton(*bar));
        answerRestore(true);
        // The write finishes later, so the toast is waited for. Once it is there, the store is
        // read without waiting, which proves that success is reported after the write and not
        // before.
        QTRY_COMPARE(toasts(), QStringList { SuperAdminTopBar::restoredText(QStringLiteral("Family")) });
        QVERIFY(rig_->hub.store.read(QStringLiteral("accounts"), PinFamily::account)
                    ->value("suspendedAt")
                    .isNull());
        // The bar is not told directly: the badge goes when the changed account comes back through
        // the hub, hence the wait.
        QTRY_VERIFY(bar->badges().isEmpty());
    }

    void aFailedRestoreShowsOnlyTheError()
    {
        putAccount({ { QStringLiteral("suspendedAt"), daysFromNow(-1) } });
        const auto bar = showBar();
        // Makes the next write to this account fail. It is set after putAccount(), whose own write
        // would otherwise use it up.
        rig_->hub.store.store->faults().failNext(
            FaultInjector::Operation::Write, QStringLiteral("accounts/") + PinFamily::account, "unavailable");
        testing::WidgetTestWindow::click(restoreButton(*bar));
        answerRestore(true);
        // Exactly one toast, and not the success text. The suspension is still in the store and
        // the badge stays, so the bar does not run ahead of a write that failed.
        QTRY_COMPARE(toasts().size(), 1);
        QVERIFY(toasts().first() != SuperAdminTopBar::restoredText(QStringLiteral("Family")));
        QVERIFY(rig_->hub.store.read(QStringLiteral("accounts"), PinFamily::account)
                    ->value("suspendedAt")
                    .isTimestamp());
        QCOMPARE(bar->badges(), QStringList { "SUSPENDED" });
    }
};

QTEST_MAIN(TestSuperAdminTopBar)
#include "test_super_admin_top_bar.moc"
