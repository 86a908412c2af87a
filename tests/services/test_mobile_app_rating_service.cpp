/*
 * Runs the rating service against hand-written fakes and checks what it writes to the user, when a
 * prompt is due and how a store review is opened. The time is fixed at noon on the last day of
 * 2026, so date results cross the year boundary. The tests feed a user into selectedUser_ or pass
 * one in, wait for the returned task with finish, then inspect the calls the fakes recorded. init
 * rebuilds the service and empties those records before each test function and data row.
 */
#include "services/mobile_app_rating_service.h"

#include "foundation/secure_platform.h"
#include "services/in_app_review.h"
#include "services/user_field_updates.h"
#include "support/foundation/document_value_printing.h"
#include "support/foundation/fake_url_opener.h"
#include "support/foundation/finish_task.h"
#include "support/services/content_fixture.h"

#include <QTest>

using namespace zentavo;

namespace {

// Keeps the id and field map of each update and reports success, so a test can compare exactly
// what would have been written.
class RecordingUsers : public UserFieldUpdates {
public:
    QList<QPair<QString, DocumentMap>> updates;
    QCoro::Task<Outcome<void>> updateUser(QString userId, DocumentMap fields) override
    {
        updates.append({ userId, fields });
        co_return Outcome<void>::success();
    }
};

class FakeReview : public InAppReview {
public:
    // init resets requests but not this flag, so a test that depends on it sets it itself.
    bool available = true;
    int requests = 0;
    QCoro::Task<bool> isAvailable() override { co_return available; }
    QCoro::Task<void> requestReview() override
    {
        ++requests;
        co_return;
    }
};

// The rating data is nested under appRatingData here, while the service's updates name the same
// fields by dotted keys.
User userWith(const DocumentMap& ratingData)
{
    return User::fromDocumentSnapshot(QStringLiteral("u-1"),
        DocumentMap { { QStringLiteral("accountsMap"), DocumentMap() },
            { QStringLiteral("avatarsMap"), DocumentMap() },
            { QStringLiteral("name"), QStringLiteral("Ann") },
            { QStringLiteral("appRatingData"), ratingData } });
}

// 31 December 2026, 12:00 UTC.
constexpr qint64 newYearsEveNoon = 1'798'718'400'000;

const QString followUpKey = QStringLiteral("appRatingData.followUpPromptDate");

// Gives a void task a result that QVERIFY can test; true is returned only after the awaited task
// has finished.
QCoro::Task<bool> ended(QCoro::Task<void> task)
{
    co_await std::move(task);
    co_return true;
}

} // namespace

// QTest columns need the enum as a metatype, and the macro has to stand at global scope, outside
// the namespaces.
Q_DECLARE_METATYPE(zentavo::AppRatingPromptType)

class TestMobileAppRatingService : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ContentFixture> fixture_;
    ValueStreamController<User> selectedUser_;
    RecordingUsers users_;
    FakeUrlOpener opener_;
    FakeReview review_;
    // Declared last, so it is destroyed before the fakes whose addresses it was given.
    std::unique_ptr<MobileAppRatingService> service_;

private Q_SLOTS:
    void init()
    {
        fixture_ = std::make_unique<ContentFixture>(newYearsEveNoon);
        // Starts without a selected user; a test that needs one adds it afterwards.
        selectedUser_.add(std::nullopt);
        users_.updates.clear();
        opener_.opened.clear();
        review_.requests = 0;
        service_ = std::make_unique<MobileAppRatingService>(selectedUser_, users_, fixture_->time,
            MobileAppRatingService::Facilities {
                QUrl(QStringLiteral("https://store.example/zentavo")), &opener_, &review_ });
    }

    void cleanup()
    {
        // The service was built on the fixture's time, so it goes first.
        service_.reset();
        fixture_.reset();
        // Drops the build type a store review row has set, which would otherwise carry over into
        // later tests.
        AppSharedPreferences::setEnvForTesting(std::nullopt);
    }

    void initialRatingSetsOrClearsTheFollowUp_data()
    {
        QTest::addColumn<int>("stars");
        QTest::addColumn<DocumentValue>("followUp");
        // Five stars ask again the next day: 31-12-2026 plus one day is 01-01-2027, written day
        // first.
        QTest::newRow("5 stars on 31 December") << 5 << DocumentValue(QStringLiteral("01-01-2027"));
        // Below five stars the key is still written, with a null value, which clears an earlier
        // follow-up date.
        QTest::newRow("4 stars") << 4 << DocumentValue();
    }

    void initialRatingSetsOrClearsTheFollowUp()
    {
        QFETCH(int, stars);
        QFETCH(DocumentValue, followUp);
        QVERIFY(finish(service_->saveInitialPromptRating(userWith({}), stars)).ok());
        QCOMPARE(users_.updates.size(), 1);
        QCOMPARE(users_.updates.first().first, QStringLiteral("u-1"));
        QCOMPARE(users_.updates.first().second,
            (DocumentMap {
                { QStringLiteral("appRatingData.initialPromptRating"), stars }, { followUpKey, followUp } }));
    }

    void rescheduleMovesTheFollowUpAWeek()
    {
        QVERIFY(finish(service_->rescheduleFollowUpPromptDate(userWith({}))).ok());
        // 31 December plus seven days is 7 January.
        QCOMPARE(
            users_.updates.first().second, (DocumentMap { { followUpKey, QStringLiteral("07-01-2027") } }));
    }

    void approvedActivitiesCountOnlyWithASelectedUser()
    {
        // Without a selected user the call succeeds but writes nothing.
        QVERIFY(finish(service_->addApprovedActivitiesCount(1)).ok());
        QVERIFY(users_.updates.isEmpty());

        selectedUser_.add(userWith({ { QStringLiteral("approvedActivities"), 4 } }));
        QVERIFY(finish(service_->addApprovedActivitiesCount(2)).ok());
        // The new total is written, not the increment: 4 stored plus 2 added gives 6.
        QCOMPARE(users_.updates.first().second,
            (DocumentMap { { QStringLiteral("appRatingData.approvedActivities"), 6 } }));
    }

    void promptIsNeverDueOnTheDesktop()
    {
        SecurePlatform::ScopedOverride desktop(SecurePlatform::Kind::Linux);
        // 50 approvals are far above the 3 that suffice on a phone, so only the platform can
        // explain NONE.
        selectedUser_.add(userWith({ { QStringLiteral("approvedActivities"), 50 } }));
        QCOMPARE(finish(service_->checkForAppRatingPrompt()), AppRatingPromptType::NONE);
    }

    void promptOnAPhone_data()
    {
        QTest::addColumn<DocumentMap>("rating");
        QTest::addColumn<AppRatingPromptType>("expected");
        // The two approval rows pin the threshold: 2 is too few, 3 is enough.
        QTest::newRow("few approvals")
            << DocumentMap { { QStringLiteral("approvedActivities"), 2 } } << AppRatingPromptType::NONE;
        QTest::newRow("enough approvals")
            << DocumentMap { { QStringLiteral("approvedActivities"), 3 } } << AppRatingPromptType::INITIAL;
        // A follow-up is due from its own date on, so today's date already counts.
        QTest::newRow("follow-up due today") << DocumentMap { { QStringLiteral("initialPromptRating"), 5 },
            { QStringLiteral("followUpPromptDate"), QStringLiteral("31-12-2026") } }
                                             << AppRatingPromptType::FOLLOW_UP;
        QTest::newRow("follow-up tomorrow") << DocumentMap { { QStringLiteral("initialPromptRating"), 5 },
            { QStringLiteral("followUpPromptDate"), QStringLiteral("01-01-2027") } }
                                            << AppRatingPromptType::NONE;
        // The follow-up date has long passed, but leftAppStoreReview suppresses the prompt.
        QTest::newRow("review already left") << DocumentMap { { QStringLiteral("initialPromptRating"), 5 },
            { QStringLiteral("leftAppStoreReview"), true },
            { QStringLiteral("followUpPromptDate"), QStringLiteral("01-12-2026") } }
                                             << AppRatingPromptType::NONE;
    }

    void promptOnAPhone()
    {
        QFETCH(DocumentMap, rating);
        QFETCH(AppRatingPromptType, expected);
        // The override lasts as long as this object, so it has to outlive the check below.
        SecurePlatform::ScopedOverride phone(SecurePlatform::Kind::Android);
        selectedUser_.add(userWith(rating));
        QCOMPARE(finish(service_->checkForAppRatingPrompt()), expected);
    }

    void storeReviewByBuildType_data()
    {
        QTest::addColumn<QString>("buildType");
        QTest::addColumn<bool>("available");
        QTest::addColumn<int>("opened");
        QTest::addColumn<int>("requested");
        QTest::newRow("stage opens the listing") << "stage" << true << 1 << 0;
        QTest::newRow("prod asks the facility") << "prod" << true << 0 << 1;
        // Without the facility, prod does nothing at all; it does not fall back to the listing.
        QTest::newRow("prod without the facility") << "prod" << false << 0 << 0;
    }

    void storeReviewByBuildType()
    {
        QFETCH(QString, buildType);
        QFETCH(bool, available);
        QFETCH(int, opened);
        QFETCH(int, requested);
        // The build type has to be in place before the service is asked to open the review.
        AppSharedPreferences::setEnvForTesting(DocumentMap { { QStringLiteral("buildType"), buildType } });
        review_.available = available;

        QVERIFY(finish(ended(service_->openAppStoreReview())));

        QCOMPARE(opener_.opened.size(), opened);
        // first() must not be called on an empty list, and rows expecting no opened link leave it
        // empty.
        if (opened)
            QCOMPARE(opener_.opened.first(), QUrl(QStringLiteral("https://store.example/zentavo")));
        QCOMPARE(review_.requests, requested);
    }
};

QTEST_GUILESS_MAIN(TestMobileAppRatingService)
#include "test_mobile_app_rating_service.moc"
