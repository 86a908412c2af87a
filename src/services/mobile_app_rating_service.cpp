/*
 * Picks the rating prompt from the selected user's current value and writes the appRatingData
 * fields that the next pick reads. The stages follow one another: approvals are counted, an
 * initial rating is saved, a follow-up date is set or cleared, and that date is later moved on or
 * overruled by the review flag. The check writes nothing, so until an answer is recorded the same
 * prompt stays due.
 */
#include "services/mobile_app_rating_service.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/secure_platform.h"
#include "foundation/time_service.h"
#include "foundation/url_opener.h"
#include "services/in_app_review.h"
#include "services/service_writes.h"
#include "services/user_field_updates.h"

#include <QDate>

namespace zentavo {

namespace {

const QString approvedKey = QStringLiteral("appRatingData.approvedActivities");
const QString ratingKey = QStringLiteral("appRatingData.initialPromptRating");
const QString followUpKey = QStringLiteral("appRatingData.followUpPromptDate");
const QString leftReviewKey = QStringLiteral("appRatingData.leftAppStoreReview");

} // namespace

// Stored follow-up dates are written and parsed with this one pattern; after a change, older
// values would no longer parse and their prompts would stay away.
const QString MobileAppRatingService::datePattern = QStringLiteral("dd-MM-yyyy");

MobileAppRatingService::MobileAppRatingService(ValueStreamController<User>& selectedUser,
    UserFieldUpdates& users, TimeService& time, Facilities facilities)
    : selectedUser_(selectedUser)
    , users_(users)
    , time_(time)
    , facilities_(std::move(facilities))
{
}

QString MobileAppRatingService::dateIn(qint64 seconds) const
{
    return time_.dateTimeNow().addSecs(seconds).toString(datePattern);
}

QCoro::Task<AppRatingPromptType> MobileAppRatingService::checkForAppRatingPrompt() const
{
    // The desktop program never shows the prompts; the counters are still kept.
    if (SecurePlatform::isDesktopHost())
        co_return AppRatingPromptType::NONE;
    const std::optional<User>& user = selectedUser_.currentValue();
    if (!user)
        co_return AppRatingPromptType::NONE;
    const AppRatingData& data = user->appRatingData();
    // Two approvals give NONE and three give INITIAL; the follow-up fields count only once a
    // rating exists.
    if (!data.initialPromptRating())
        co_return data.approvedActivities() >= initialPromptAfter ? AppRatingPromptType::INITIAL
                                                                  : AppRatingPromptType::NONE;
    if (data.leftAppStoreReview() || !data.followUpPromptDate())
        co_return AppRatingPromptType::NONE;
    // Text that does not parse gives an invalid QDate, which sorts before real days, so without
    // the isValid test it would pass as overdue.
    const QDate due = QDate::fromString(*data.followUpPromptDate(), datePattern);
    co_return due.isValid() && due <= time_.dateTimeNow().date() ? AppRatingPromptType::FOLLOW_UP
                                                                 : AppRatingPromptType::NONE;
}

QCoro::Task<Outcome<void>> MobileAppRatingService::addApprovedActivitiesCount(qint64 count)
{
    const std::optional<User>& user = selectedUser_.currentValue();
    if (!user)
        return ServiceWrites::ready(Outcome<void>::success());
    // The new total is worked out from the held user: 2 approvals and a count of 1 write 3.
    return users_.updateUser(
        user->id(), DocumentMap { { approvedKey, user->appRatingData().approvedActivities() + count } });
}

QCoro::Task<Outcome<void>> MobileAppRatingService::saveInitialPromptRating(const User& user, qint64 rating)
{
    // Rating and follow-up travel in one update; a rating of 4 puts an empty value over an earlier
    // date.
    return users_.updateUser(user.id(),
        DocumentMap { { ratingKey, rating },
            { followUpKey, rating == 5 ? DocumentValue(dateIn(followUpDelaySeconds)) : DocumentValue() } });
}

QCoro::Task<Outcome<void>> MobileAppRatingService::rescheduleFollowUpPromptDate(const User& user)
{
    // Counted from now, not from the old date: a prompt due on the 3rd and put off on the 5th
    // returns on the 12th.
    return users_.updateUser(user.id(), DocumentMap { { followUpKey, dateIn(rescheduleDelaySeconds) } });
}

QCoro::Task<Outcome<void>> MobileAppRatingService::markUserLeftAppStoreReview(const User& user)
{
    // The check tests this flag before the date, so the stored date can stay.
    return users_.updateUser(user.id(), DocumentMap { { leftReviewKey, true } });
}

QCoro::Task<void> MobileAppRatingService::openAppStoreReview()
{
    if (AppSharedPreferences::isProd()) {
        if (InAppReview* review = facilities_.inAppReview; review && co_await review->isAvailable())
            co_await review->requestReview();
        // Keeps a production build without an available review from falling through to the store
        // listing.
        co_return;
    }
    if (facilities_.urlOpener && facilities_.storeListingUrl.isValid())
        co_await facilities_.urlOpener->openUrl(facilities_.storeListingUrl);
}

} // namespace zentavo
