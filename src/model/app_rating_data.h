#pragma once

#include "foundation/document_map.h"

#include <QString>
#include <optional>

namespace zentavo {

// The state of the app-rating prompts of a person.
class AppRatingData {
public:
    struct Changes {
        std::optional<bool> leftAppStoreReview {};
        std::optional<qint64> approvedActivities {};
        std::optional<qint64> initialPromptRating {};
        std::optional<QString> followUpPromptDate {};
    };

    AppRatingData(bool leftAppStoreReview = false, qint64 approvedActivities = 0,
        std::optional<qint64> initialPromptRating = std::nullopt,
        std::optional<QString> followUpPromptDate = std::nullopt);

    bool leftAppStoreReview() const { return leftAppStoreReview_; }
    qint64 approvedActivities() const { return approvedActivities_; }
    const std::optional<qint64>& initialPromptRating() const { return initialPromptRating_; }
    // "dd-MM-yyyy".
    const std::optional<QString>& followUpPromptDate() const { return followUpPromptDate_; }

    static AppRatingData fromJson(const DocumentMap& map);
    DocumentMap forRequest() const;
    AppRatingData copyWith(Changes changes) const;

    QString toString() const;
    bool operator==(const AppRatingData&) const = default;

private:
    bool leftAppStoreReview_;
    qint64 approvedActivities_;
    std::optional<qint64> initialPromptRating_;
    std::optional<QString> followUpPromptDate_;
};

} // namespace zentavo
