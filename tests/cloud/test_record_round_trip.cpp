#include "foundation/document_value.h"
#include "model/action.h"
#include "model/activity_reward.h"
#include "model/allowances.h"
#include "model/authentication.h"
#include "model/avatar.h"
#include "model/desktop_data.h"
#include "model/device.h"
#include "model/device_location_data.h"
#include "model/device_session_info.h"
#include "model/mobile_data.h"
#include "model/session.h"
#include "model/user.h"
#include "support/cloud/store_fixture.h"

#include <QtTest>

#include <functional>
#include <vector>

using namespace zentavo;

namespace {

const Timestamp kNow(1'700'000'000, 123'000'000);
const Timestamp kEarlier(1'699'990'000, 456'000'000);
// A stored PIN form; the records carry it as text.
const QString kVerifier = QStringLiteral("pbkdf2-sha256$1000$c2FsdA==$ZGlnZXN0");

// One writable record: its document as written, and whether what is read back from the
// store decodes into the same record.
struct RoundTrip {
    const char* name;
    DocumentMap written;
    std::function<bool(const DocumentMap& stored)> decodesSame;
};

MobileData mobileData()
{
    return MobileData({ .checkIntervalSeconds = 45,
        .ip = "10.0.0.2",
        .lastHeartBeatAt = kNow,
        .payload = DocumentMap { { "battery", 0.5 }, { "codes", DocumentList { 1, 2.0, nullptr } } },
        .shared = false,
        .timeForLogout = 300,
        .isDeviceLocked = true,
        .androidBlockUninstall = false,
        .batteryLevel = 80 });
}

Device device()
{
    Device::Fields f;
    f.accountIds = { "a1", "a2" };
    f.desktopData = DesktopData(kEarlier, true, 120, false);
    f.lastAppVersion = "1.40.0+390";
    f.lastSignedAvatarId = "av1";
    f.logging = Device::defaultLoggingTime(kNow, DocumentMap {});
    f.locationData = std::make_shared<const DeviceLocationData>("1.2.3.4", std::nullopt, 50.25, 30.0);
    f.mobileData = mobileData();
    f.platform = "win32";
    f.platformVersion = "10.0.19045";
    f.unlockPin = kVerifier;
    f.usersBlackList = DocumentList { "u9" };
    f.lastSessionInfo = std::make_shared<const DeviceSessionInfo>(false, true, kNow);
    f.updatedAt = kNow;
    f.enableTimeTracking = true;
    f.backupBlockDelayMinutes = 5;
    f.timeOffset = -3600;
    f.timezone = "Europe/Kyiv";
    f.customTimeZone = true;
    f.deviceUsageType = DeviceUsageType::MIXED;
    return Device("dev1", "Desk", std::move(f));
}

Session session()
{
    return Session("s1",
        Session::Fields { .avatarId = "av1",
            .createdAt = kEarlier,
            .deviceId = "dev1",
            .discountedSeconds = 12.5,
            .finished = true,
            .info = SessionInfo(0.5, 1.0, 2.0),
            .profileId = "p1",
            .secondsOnline = 600.0,
            .timeInTokens = 2.5,
            .updatedAt = kNow,
            .userId = "u1",
            .paid = true,
            .historicalMultipliers = { HistoricalMultiplier(36000, 0.5, "rule", kNow) } });
}

User user()
{
    User::Fields f = User::getInstance("u1", UserType::ACCOUNT_MANAGER).fields();
    f.accountsMap = DocumentMap { { "a1", true } };
    f.avatarsMap = DocumentMap { { "av1", DocumentMap { { "role", "parent" } } } };
    f.email = "parent@example.com";
    f.name = "Pat";
    f.pin = kVerifier;
    f.timezoneOffsetHours = 5.5;
    f.stepsPerToken = 700;
    return User("u1", std::move(f));
}

Avatar avatar()
{
    Avatar::Fields f;
    f.allowances = Allowances::getInstance(UserType::CHILD);
    f.debitTokens = 4;
    f.groupId = "g1";
    f.img = "https://pictures.example/a.png";
    f.multiplier = 1.5;
    f.name = "Max";
    f.pointsObj = ActivityReward(1, 2.5, 0.25, 7);
    f.timezoneOffsetHours = -2.5;
    f.userId = "u2";
    f.tokenTimeRate = 7.5;
    f.allowCreateCustomActivities = true;
    return Avatar("av1", std::move(f));
}

Action action()
{
    return Action({ .id = "act1",
        .userId = "u1",
        .targetUserId = "u1",
        .action = "Change mode request",
        .createdAt = kNow,
        .deviceId = "dev2",
        .failedAt = kNow,
        .failureReason = "The action was canceled",
        .payload
        = DocumentMap { { "targetUserId", "u1" }, { "targetAvatarId", "av1" }, { "targetModeId", "m1" } },
        .targetDeviceId = "dev1" });
}

Authentication authentication()
{
    return Authentication({ .customToken = "token",
        .accountId = "a1",
        .deviceName = "Desk",
        .platform = "Win32",
        .onboarding = DocumentMap { { "step", 2 }, { "done", false } } });
}

std::vector<RoundTrip> cases()
{
    return {
        { "device", device().forRequest(),
            [](const DocumentMap& stored) {
                const Device read = Device::fromDocumentSnapshot("dev1", stored, kNow);
                return !read.isPlaceholder() && read.forRequest().identical(device().forRequest());
            } },
        { "mobile data", mobileData().forRequest(),
            [](const DocumentMap& stored) { return MobileData::fromJson(stored) == mobileData(); } },
        { "desktop data", DesktopData(kNow, true, 90, true).forRequest(),
            [](const DocumentMap& stored) {
                return DesktopData::fromJson(stored) == DesktopData(kNow, true, 90, true);
            } },
        { "location data", DeviceLocationData("1.2.3.4", "192.168.1.2", -33.5, 151.0).forRequest(),
            [](const DocumentMap& stored) {
                return DeviceLocationData::fromJson(stored).forRequest().identical(
                    DeviceLocationData("1.2.3.4", "192.168.1.2", -33.5, 151.0).forRequest());
            } },
        { "last session", DeviceSessionInfo(true, false, kNow).forRequest(),
            [](const DocumentMap& stored) {
                return DeviceSessionInfo::fromJson(stored).forRequest().identical(
                    DeviceSessionInfo(true, false, kNow).forRequest());
            } },
        { "session", session().forRequest(),
            [](const DocumentMap& stored) {
                const Session read = Session::fromDocumentSnapshot("s1", stored);
                return !read.isPlaceholder() && read == session()
                    && read.forRequest().identical(session().forRequest());
            } },
        { "action", action().forRequest(),
            [](const DocumentMap& stored) {
                return Action::fromDocumentSnapshot("act1", stored) == action();
            } },
        { "user", user().forRequest(),
            [](const DocumentMap& stored) {
                const User read = User::fromDocumentSnapshot("u1", stored);
                return streamEquals(read, user()) && read.forRequest().identical(user().forRequest());
            } },
        { "avatar", avatar().forRequest(),
            [](const DocumentMap& stored) {
                const Avatar read = Avatar::fromDocumentSnapshot("av1", stored);
                return !read.isPlaceholder() && streamEquals(read, avatar());
            } },
        { "authentication", authentication().forRequest(kNow),
            [](const DocumentMap& stored) {
                return Authentication::fromDocumentSnapshot(stored).forRequest(kNow).identical(
                    authentication().forRequest(kNow));
            } },
        { "activity reward", ActivityReward(1.5, 2, 0.25, 3).forRequest(),
            [](const DocumentMap& stored) {
                return ActivityReward::fromJson(stored) == ActivityReward(1.5, 2, 0.25, 3);
            } },
        { "allowances", Allowances::getInstance(UserType::TRUSTED_CHILD).forRequest(),
            [](const DocumentMap& stored) {
                return Allowances::fromJson(stored) == Allowances::getInstance(UserType::TRUSTED_CHILD);
            } },
    };
}

} // namespace

class TestRecordRoundTrip : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void throughTheStore_data()
    {
        QTest::addColumn<int>("index");
        int index = 0;
        for (const RoundTrip& roundTrip : cases())
            QTest::newRow(roundTrip.name) << index++;
    }

    // Written, read back from the file after a reopen, decoded: every integer stays an
    // integer, every real a real, timestamps keep their nanoseconds and nulls stay present.
    void throughTheStore()
    {
        QFETCH(int, index);
        const RoundTrip roundTrip = cases().at(static_cast<size_t>(index));
        StoreFixture fixture;
        const DocumentReference document = fixture.admin->collection("records").doc("r1");
        const auto written = StoreFixture::await(document.set(roundTrip.written));
        if (!written.ok())
            QFAIL(qPrintable(written.error().toString()));

        fixture.reopen();
        const auto read = StoreFixture::await(fixture.admin->collection("records").doc("r1").get());
        QVERIFY(read.ok());
        const DocumentMap& stored = read.value().data();
        QVERIFY2(stored.identical(roundTrip.written), qPrintable(DocumentValue(stored).toString()));
        QVERIFY(roundTrip.decodesSame(stored));
    }
};

QTEST_GUILESS_MAIN(TestRecordRoundTrip)
#include "test_record_round_trip.moc"
