#pragma once

#include "foundation/outcome.h"
#include "foundation/value_stream_controller.h"
#include "model/user.h"
#include "services/app_rating_prompt_type.h"

#include <QCoro/QCoroTask>
#include <QUrl>

namespace zentavo {

class InAppReview;
class TimeService;
class UrlOpener;
class UserFieldUpdates;

// The counters and dates on the signed-in person's document that decide when a parent is asked
// to rate the program, and the way to the store review. Each write is one field update of the
// user's document whose pending outcome is handed back.
class MobileAppRatingService {
public:
    static constexpr qint64 followUpDelaySeconds = 86'400;
    static constexpr qint64 rescheduleDelaySeconds = 604'800;
    // Approved activities before the first prompt on a phone.
    static constexpr qint64 initialPromptAfter = 3;

    struct Facilities {
        // The store listing, opened in the browser outside production builds.
        QUrl storeListingUrl;
        UrlOpener* urlOpener = nullptr;
        // None on the desktop.
        InAppReview* inAppReview = nullptr;
    };

    MobileAppRatingService(ValueStreamController<User>& selectedUser, UserFieldUpdates& users,
        TimeService& time, Facilities facilities);

    // NONE on the desktop host. On a phone: INITIAL once enough activities were approved and no
    // rating was given, FOLLOW_UP from the follow-up date on until the store review was left.
    [[nodiscard]] QCoro::Task<AppRatingPromptType> checkForAppRatingPrompt() const;
    // Without a selected user nothing is written (a success).
    [[nodiscard]] QCoro::Task<Outcome<void>> addApprovedActivitiesCount(qint64 count);
    // 5 stars schedule the follow-up for tomorrow; anything else clears it.
    [[nodiscard]] QCoro::Task<Outcome<void>> saveInitialPromptRating(const User& user, qint64 rating);
    [[nodiscard]] QCoro::Task<Outcome<void>> rescheduleFollowUpPromptDate(const User& user);
    [[nodiscard]] QCoro::Task<Outcome<void>> markUserLeftAppStoreReview(const User& user);
    // Production builds ask the in-app review facility when it is there; other builds open the
    // store listing.
    [[nodiscard]] QCoro::Task<void> openAppStoreReview();

    static const QString datePattern;

private:
    QString dateIn(qint64 seconds) const;

    ValueStreamController<User>& selectedUser_;
    UserFieldUpdates& users_;
    TimeService& time_;
    Facilities facilities_;
};

} // namespace zentavo
