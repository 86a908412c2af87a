#include "model/app_rating_data.h"

#include "foundation/text_form.h"
#include "model/record_reading.h"

namespace zentavo {

namespace {
const QString kLeftReview = QStringLiteral("leftAppStoreReview");
const QString kApproved = QStringLiteral("approvedActivities");
const QString kInitialRating = QStringLiteral("initialPromptRating");
const QString kFollowUp = QStringLiteral("followUpPromptDate");
} // namespace

AppRatingData::AppRatingData(bool leftAppStoreReview, qint64 approvedActivities,
    std::optional<qint64> initialPromptRating, std::optional<QString> followUpPromptDate)
    : leftAppStoreReview_(leftAppStoreReview)
    , approvedActivities_(approvedActivities)
    , initialPromptRating_(initialPromptRating)
    , followUpPromptDate_(std::move(followUpPromptDate))
{
}

AppRatingData AppRatingData::fromJson(const DocumentMap& map)
{
    using RecordReading::optionalOf;
    return AppRatingData(optionalOf<bool>(map, kLeftReview).value_or(false),
        optionalOf<qint64>(map, kApproved).value_or(0), optionalOf<qint64>(map, kInitialRating),
        optionalOf<QString>(map, kFollowUp));
}

DocumentMap AppRatingData::forRequest() const
{
    return DocumentMap { { kLeftReview, leftAppStoreReview_ }, { kApproved, approvedActivities_ },
        { kInitialRating, toDocumentValue(initialPromptRating_) },
        { kFollowUp, toDocumentValue(followUpPromptDate_) } };
}

AppRatingData AppRatingData::copyWith(Changes changes) const
{
    return AppRatingData(changes.leftAppStoreReview.value_or(leftAppStoreReview_),
        changes.approvedActivities.value_or(approvedActivities_),
        changes.initialPromptRating ? changes.initialPromptRating : initialPromptRating_,
        changes.followUpPromptDate ? changes.followUpPromptDate : followUpPromptDate_);
}

QString AppRatingData::toString() const
{
    return QStringLiteral(
        "AppRatingData{leftAppStoreReview: %1, approvedActivities: %2, initialPromptRating: %3, "
        "followUpPromptDate: %4}")
        .arg(textFormOf(leftAppStoreReview_), QString::number(approvedActivities_),
            textFormOf(initialPromptRating_), textFormOf(followUpPromptDate_));
}

} // namespace zentavo
