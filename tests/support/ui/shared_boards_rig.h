#pragma once

#include "cloud/firebase_storage_provider_impl.h"
#include "cloud/storage_fault_injector.h"
#include "foundation/document_map.h"
#include "model/issue_type.h"
#include "support/ui/auth_rig.h"
#include "support/ui/feature_screen_rig.h"
#include "ui/app_rating/app_rating_services.h"
#include "ui/ideas_and_issues/ideas_and_issues_services.h"
#include "ui/report_issue/report_issue_services.h"
#include "ui/surveys/surveys_services.h"

#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace zentavo {

class ImageUploadUtils;
class FirebaseAnalyticsService;
class MobileAppRatingService;
class ReportIssueService;
class SurveyService;

// The boards every family shares (the ideas-and-issues board with its dialogs, the surveys)
// over the feature screen rig's family, with the parent selected: reports, surveys and their
// votes in the family's embedded store, and a file storage in a temporary folder that the
// family's parent writes to (not staff), with its fault injector. Pictures and videos to
// attach are written beside it.
struct SharedBoardsRig {
    static inline const QString otherAccount = QStringLiteral("acc-2");
    static inline const QUrl storeListing = QUrl(QStringLiteral("https://store.test/zentavo"));

    SharedBoardsRig();
    ~SharedBoardsRig();
    SharedBoardsRig(const SharedBoardsRig&) = delete;
    SharedBoardsRig& operator=(const SharedBoardsRig&) = delete;

    // Puts `widget` on the test window's page, also when an earlier one was shown there (and
    // deleted since), `width` wide.
    void show(QWidget* widget, int width);
    // The signed-in person becomes staff (the holder's flag).
    void asStaff();
    // A report stored as the backend would; its id.
    QString putIssue(const QString& id, const QString& title, IssueStatus status, qint64 votes = 0,
        const QString& accountId = PinFamily::account, IssueType type = IssueType::BUG);
    void putVote(
        const QString& issueId, const QString& accountId, const QString& email = {}, bool released = false);
    std::optional<DocumentMap> issue(const QString& id) const;
    // The votes stored for the report, by account id.
    QHash<QString, DocumentMap> votesOf(const QString& issueId) const;
    // A PNG picture of the size, or any bytes under the name.
    QString picture(const QString& name, int width = 300, int height = 150) const;
    QString file(const QString& name, const QByteArray& bytes) const;
    // A survey stored as staff would add it; its id.
    QString putSurvey(const QString& id, const QString& mapKey, bool enabled, qint64 createdMs);
    void putAnswer(const QString& surveyId, const QString& avatarId, qint64 optionIndex);
    std::optional<DocumentMap> survey(const QString& id) const;
    // The answers stored for the survey, by profile id.
    QHash<QString, DocumentMap> answersOf(const QString& surveyId) const;
    // The paths of the stored objects under "report_issue/".
    QStringList storedAttachments() const;
    StorageFaultInjector& storageFaults() { return *faults; }

    FeatureScreenRig screens;
    QTemporaryDir dir;
    std::shared_ptr<StorageFaultInjector> faults = std::make_shared<StorageFaultInjector>();
    // Staff list the drop folder while this is set.
    std::shared_ptr<bool> listing = std::make_shared<bool>(false);
    std::unique_ptr<FirebaseStorageProviderImpl> storage;
    std::unique_ptr<ImageUploadUtils> uploads;
    std::unique_ptr<ReportIssueService> reports;
    std::unique_ptr<ReportIssueServices> services;
    std::unique_ptr<IdeasAndIssuesServices> board;
    std::unique_ptr<SurveyService> surveyService;
    std::unique_ptr<SurveysServices> surveys;
    // The rating prompts: analytics recorded, the store listing set.
    std::shared_ptr<RecordingAnalyticsSink> sink = std::make_shared<RecordingAnalyticsSink>();
    std::unique_ptr<FirebaseAnalyticsService> analytics;
    std::unique_ptr<MobileAppRatingService> rating;
    std::unique_ptr<AppRatingServices> prompts;
};

} // namespace zentavo
