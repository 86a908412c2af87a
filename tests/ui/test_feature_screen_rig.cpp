/*
 * Tests the rig that feature screen tests stand on by using it directly. One rig is filled and
 * destroyed, then the process-wide toast sink, URL opener and screen openers are compared with
 * what was installed before it, and a second rig is searched for leftovers. The other tests start
 * a rig as a chosen member and read the hub's streams, or read a text key before and after English
 * is pinned. A rig's lifetime is the scope it is declared in, so the inner block matters.
 */
#include "foundation/clock_source.h"
#include "foundation/current_time_zone.h"
#include "foundation/loc_key.h"
#include "foundation/toast_sink.h"
#include "foundation/url_opener.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "support/ui/feature_screen_rig.h"
#include "widgets/navigation/screen_openers.h"

#include <QTest>

using namespace zentavo;

// The shared rig of the feature screens' tests: what one rig installs and writes is gone for
// the next, and it starts with the member asked for selected on this PC.
class TestFeatureScreenRig : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aSecondRigSeesNothingOfTheFirst()
    {
        // Taken before this test builds a rig: the checks after the inner scope compare with these
        // pointers, so a rig that left its own recorder or null installed would fail.
        ToastSink* const toastsBefore = ToastSink::instance();
        UrlOpener* const urlsBefore = UrlOpener::shared();
        ScreenOpeners* const openersBefore = ScreenOpeners::installed();
        {
            FeatureScreenRig first;
            first.startWithParent();
            first.putInAccount(
                QStringLiteral("activities/a1"), DocumentMap { { "title", QStringLiteral("Chess") } });
            first.useClockChangeZone();
            // One hour in milliseconds; the second rig must read its default time again, without
            // this hour.
            first.clock().advance(3'600'000);
            ToastSink::show(QStringLiteral("saved"));
            ScreenOpeners::shared().openMobileSwitchUserView(nullptr).then([] {});
            UrlOpener::shared()->openUrl(QUrl(QStringLiteral("https://example.com"))).then([](bool) {});
            // One entry in each recorder shows that the calls above reached this rig, which gives
            // the empty lists of the second rig their meaning.
            QCOMPARE(first.toasts.shown.size(), qsizetype(1));
            QCOMPARE(first.openers.calls.size(), qsizetype(1));
            QCOMPARE(first.urls.opened.size(), qsizetype(1));
        }
        // The first rig is destroyed and the second not yet built, so these see what was put back.
        QCOMPARE(ToastSink::instance(), toastsBefore);
        QCOMPARE(UrlOpener::shared(), urlsBefore);
        QCOMPARE(ScreenOpeners::installed(), openersBefore);
        QVERIFY(CurrentTimeZone::isUtc());

        FeatureScreenRig second;
        second.startWithParent();
        QVERIFY(!second.pins.hub.store.read(
            QStringLiteral("accounts/") + PinFamily::account + QStringLiteral("/activities"),
            QStringLiteral("a1")));
        QCOMPARE(ClockSource::instance().nowMs(), PinServicesRig::defaultNowMs);
        QVERIFY(second.toasts.shown.isEmpty());
        QVERIFY(second.openers.calls.isEmpty());
        QVERIFY(second.urls.opened.isEmpty());
        QCOMPARE(ToastSink::instance(), &second.toasts);
        QCOMPARE(UrlOpener::shared(), &second.urls);
        QCOMPARE(ScreenOpeners::installed(), &second.openers);
    }

    void theHubDeliversTheMemberSelectedOnThisPc_data()
    {
        QTest::addColumn<QString>("avatar");
        QTest::addColumn<bool>("secondChild");
        QTest::addColumn<int>("members");
        QTest::newRow("the parent") << PinFamily::parent << false << 2;
        QTest::newRow("the child") << PinFamily::kid << false << 2;
        QTest::newRow("the second child") << PinFamily::secondKid << true << 3;
    }
    void theHubDeliversTheMemberSelectedOnThisPc()
    {
        QFETCH(QString, avatar);
        QFETCH(bool, secondChild);
        QFETCH(int, members);
        FeatureScreenRig rig;
        // Added before the start below, which selects this child; the member list then has 3
        // entries instead of 2.
        if (secondChild)
            rig.addSecondChild();
        SelectedDependenciesService& hub
            = avatar == PinFamily::parent ? rig.startWithParent() : rig.startWithChild(avatar);
        const HubStreams& streams = hub.streams();
        QCOMPARE(streams.selectedAvatar.currentValue()->id(), avatar);
        QCOMPARE(streams.listOfAvatars.currentValue()->size(), qsizetype(members));
        QCOMPARE(streams.selectedAccount.currentValue()->id(), PinFamily::account);
        QVERIFY(streams.selectedUser.currentValue().has_value());
        QVERIFY(streams.listOfDevices.currentValue().has_value());
    }

    void textsReadTheirKeysUntilEnglishIsPinned()
    {
        FeatureScreenRig rig;
        const LocKey accounts(QStringLiteral("global"), QStringLiteral("accounts"));
        // The same LocKey object is asked again after pinning, so its text must not be fixed at
        // construction.
        QCOMPARE(accounts.text(), QStringLiteral("global::accounts"));
        rig.pinEnglish();
        QCOMPARE(accounts.text(), QStringLiteral("Accounts"));
    }
};

QTEST_MAIN(TestFeatureScreenRig)
#include "test_feature_screen_rig.moc"
