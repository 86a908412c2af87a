/*
 * Sets up the services behind the ideas board, issue reports, surveys and rating prompts over one
 * family, and gives tests helpers to seed and inspect what is stored. The constructor starts the
 * family first, then builds the file storage, the services and the bundles that hand those
 * services to the screens. The put helpers write documents directly into the hub's store, while
 * the read helpers fetch raw documents, so a test can check a result without going through the
 * service that wrote it. The listing flag is shared with the storage's principal callback and
 * decides as whom the storage is used.
 */
#include "support/ui/shared_boards_rig.h"

#include "cloud/claim_names.h"
#include "cloud/storage_buckets.h"
#include "cloud/storage_folder.h"
#include "cloud/storage_list_result.h"
#include "foundation/firebase_analytics_service.h"
#include "foundation/log_service.h"
#include "hub/global_data_holder.h"
#include "model/report_vote.h"
#include "model/survey.h"
#include "model/survey_vote.h"
#include "services/mobile_app_rating_service.h"
#include "services/report_issue_service.h"
#include "services/survey_service.h"
#include "services/user_service.h"
#include "services/uuid_service.h"
#include "support/foundation/finish_task.h"
#include "widgets/images/image_upload_utils.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>

namespace zentavo {

SharedBoardsRig::SharedBoardsRig()
{
    screens.startWithParent();
    FirebaseStorage::Context context;
    // The storage has its own subfolder of dir, apart from the files that picture() and file()
    // write directly into dir.
    context.folder = std::make_shared<StorageFolder>(dir.filePath(QStringLiteral("storage")));
    context.buckets = std::make_shared<StorageBuckets>(
        StorageBuckets { QStringLiteral("main"), QStringLiteral("logs"), QStringLiteral("share") });
    context.endpoint = QUrl(QStringLiteral("http://127.0.0.1:8780/storage"));
    // The family's parent: the drop folder takes its files but does not hand them back.
    context.principal = [listing = listing] {
        // The flag is read whenever the callback runs, not once at construction, so
        // storedAttachments() can switch to admin for a while and back. The callback holds its own
        // share of the pointer, so the flag lives as long as the callback does.
        if (*listing)
            return Principal::admin();
        return Principal::user(PinFamily::parentUser,
            DocumentMap { { ClaimNames::accountId, PinFamily::account },
                { ClaimNames::email, PinFamily::parentEmail } });
    };
    // The rig and the storage share this injector, so a fault set later through storageFaults()
    // reaches the storage built here.
    context.faults = faults;
    storage = std::make_unique<FirebaseStorageProviderImpl>(context);
    uploads = std::make_unique<ImageUploadUtils>(storage->storage(), screens.files);
    // The bundles below are given the object behind this pointer. Members are destroyed in reverse
    // order of declaration, so the header declares each service before the bundles that use it;
    // keep that order when adding one.
    reports = std::make_unique<ReportIssueService>(
        screens.pins.hub.provider, LogService::instance(), screens.pins.time());
    services = std::make_unique<ReportIssueServices>(ReportIssueServices {
        .hub = screens.hub(),
        .holder = screens.pins.holder(),
        .time = screens.pins.time(),
        .reports = *reports,
        .uploads = *uploads,
        .users = *screens.pins.hub.users,
        .uuids = UUIDService::instance(),
    });
    board = std::make_unique<IdeasAndIssuesServices>(IdeasAndIssuesServices {
        .hub = screens.hub(),
        .holder = screens.pins.holder(),
        .time = screens.pins.time(),
        .reports = *reports,
    });
    surveyService = std::make_unique<SurveyService>(
        screens.pins.hub.provider, LogService::instance(), screens.pins.time());
    surveys = std::make_unique<SurveysServices>(SurveysServices {
        .hub = screens.hub(),
        .holder = screens.pins.holder(),
        .time = screens.pins.time(),
        .surveys = *surveyService,
    });
    // The rig keeps a share of the sink, so a test can read what was recorded through it.
    analytics = std::make_unique<FirebaseAnalyticsService>(nullptr, sink);
    // The rating service is given the screens' URL opener, so a test can look there for a store
    // listing that was opened.
    rating = std::make_unique<MobileAppRatingService>(screens.hub().streams().selectedUser,
        *screens.pins.hub.users, screens.pins.time(),
        MobileAppRatingService::Facilities { .storeListingUrl = storeListing, .urlOpener = &screens.urls });
    prompts = std::make_unique<AppRatingServices>(AppRatingServices {
        .hub = screens.hub(),
        .holder = screens.pins.holder(),
        .rating = *rating,
        .reports = *reports,
        .analytics = *analytics,
    });
}

// Defaulted here and not in the header, because the header only forward declares several of the
// service classes and unique_ptr needs the complete type to delete them.
SharedBoardsRig::~SharedBoardsRig() = default;

void SharedBoardsRig::show(QWidget* widget, int width)
{
    screens.show(widget, width);
}

void SharedBoardsRig::asStaff()
{
    // This changes the holder's flag alone; the storage principal remains the parent, so uploads
    // are still made as a family member.
    screens.pins.holder().publishIsSuperAdmin(true);
}

QString SharedBoardsRig::putIssue(const QString& id, const QString& title, IssueStatus status, qint64 votes,
    const QString& accountId, IssueType type)
{
    ReportIssue::Fields f;
    f.title = title;
    f.category = type;
    f.accountId = accountId;
    f.accountName = QStringLiteral("Family ") + accountId;
    // A report of the family's own account is filed by its parent. With any other account, such as
    // otherAccount, the author is u-other, which makes it somebody else's report.
    f.loggedUserId = accountId == PinFamily::account ? PinFamily::parentUser : QStringLiteral("u-other");
    f.avatarName = QStringLiteral("Dad");
    f.description = QStringLiteral("What ") + title + QStringLiteral(" does");
    f.votes = votes;
    f.status = status;
    // The id goes into the path and not into the fields. The request time comes from the rig's
    // clock, so moving that clock changes how old the report looks.
    screens.pins.hub.put(QStringLiteral("report_issue/") + id,
        ReportIssue(f).forRequest(Timestamp::fromMillisecondsSinceEpoch(screens.clock().nowMs())));
    return id;
}

void SharedBoardsRig::putVote(
    const QString& issueId, const QString& accountId, const QString& email, bool released)
{
    // The vote's id is derived from the issue and the account, so a second call for the same pair
    // addresses the same document. The report's own votes number is not touched; a test that needs
    // both to agree passes the number to putIssue().
    const ReportVote vote(ReportVote::Fields { .id = ReportVote::idFor(issueId, accountId),
        .issueId = issueId,
        .accountId = accountId,
        .released = released,
        .userEmail = email });
    screens.pins.hub.put(QStringLiteral("report_votes/") + vote.id(),
        vote.forRequest(Timestamp::fromMillisecondsSinceEpoch(screens.clock().nowMs())));
}

std::optional<DocumentMap> SharedBoardsRig::issue(const QString& id) const
{
    return screens.pins.hub.store.read(QStringLiteral("report_issue"), id);
}

QHash<QString, DocumentMap> SharedBoardsRig::votesOf(const QString& issueId) const
{
    // The whole collection is read and filtered here. Released votes are included, so a caller
    // that wants active ones has to look at the data.
    QHash<QString, DocumentMap> votes;
    for (const DocumentSnapshot& snapshot : screens.pins.hub.store.readAll(QStringLiteral("report_votes"))) {
        const DocumentMap& data = snapshot.data();
        if (data.value(QStringLiteral("issueId")).toString() == issueId)
            votes.insert(data.value(QStringLiteral("accountId")).toString(), data);
    }
    return votes;
}

QString SharedBoardsRig::putSurvey(const QString& id, const QString& mapKey, bool enabled, qint64 createdMs)
{
    // createdMs serves as both the creation time and the request time, so the caller decides the
    // order of surveys by date, independent of the rig's clock.
    const Survey survey(Survey::Fields { .id = id,
        .mapKey = mapKey,
        .enabled = enabled,
        .createdAt = Timestamp::fromMillisecondsSinceEpoch(createdMs),
        .createdBy = QStringLiteral("staff@example.com") });
    screens.pins.hub.put(
        QStringLiteral("surveys/") + id, survey.forRequest(Timestamp::fromMillisecondsSinceEpoch(createdMs)));
    return id;
}

void SharedBoardsRig::putAnswer(const QString& surveyId, const QString& avatarId, qint64 optionIndex)
{
    // Survey s1 answered by avatar a1 is stored as survey_votes/s1_a1, which leaves one document
    // for each avatar and survey. The option index is stored as given, without comparing it with
    // the survey.
    screens.pins.hub.put(QStringLiteral("survey_votes/") + surveyId + QLatin1Char('_') + avatarId,
        DocumentMap { { QStringLiteral("surveyId"), surveyId }, { QStringLiteral("avatarId"), avatarId },
            { QStringLiteral("accountId"), PinFamily::account },
            { QStringLiteral("optionIndex"), optionIndex },
            { QStringLiteral("createdAt"),
                Timestamp::fromMillisecondsSinceEpoch(screens.clock().nowMs()) } });
}

std::optional<DocumentMap> SharedBoardsRig::survey(const QString& id) const
{
    return screens.pins.hub.store.read(QStringLiteral("surveys"), id);
}

QHash<QString, DocumentMap> SharedBoardsRig::answersOf(const QString& surveyId) const
{
    // Answers are keyed by avatar, unlike votes, which are keyed by account: two children of one
    // family give two entries here.
    QHash<QString, DocumentMap> answers;
    for (const DocumentSnapshot& snapshot : screens.pins.hub.store.readAll(QStringLiteral("survey_votes"))) {
        const DocumentMap& data = snapshot.data();
        if (data.value(QStringLiteral("surveyId")).toString() == surveyId)
            answers.insert(data.value(QStringLiteral("avatarId")).toString(), data);
    }
    return answers;
}

QString SharedBoardsRig::picture(const QString& name, int width, int height) const
{
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before saving.
    image.fill(Qt::darkCyan);
    const QString path = dir.filePath(name);
    // The format is named explicitly, so the content is PNG whatever suffix the name has.
    if (!image.save(path, "PNG"))
        qFatal("cannot write the test picture");
    return path;
}

QString SharedBoardsRig::file(const QString& name, const QByteArray& bytes) const
{
    const QString path = dir.filePath(name);
    // WriteOnly truncates, so reusing a name replaces the earlier file. The file is closed when
    // out goes out of scope, before the caller gets to use the path.
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        qFatal("cannot write the test file");
    out.write(bytes);
    return path;
}

QStringList SharedBoardsRig::storedAttachments() const
{
    *listing = true;
    // The flag stays set through both levels of listing, since the inner folders are listed as
    // admin too. Objects are collected one folder down, as in report_issue/folder/object; those
    // lying directly under report_issue are not. A listing that fails adds no paths.
    const Outcome<StorageListResult> listed
        = finish(storage->storage()->ref(QStringLiteral("report_issue")).listAll());
    QStringList paths;
    if (listed.ok()) {
        for (const StorageReference& folder : listed.value().prefixes) {
            const Outcome<StorageListResult> inner = finish(folder.listAll());
            if (inner.ok()) {
                for (const StorageReference& item : inner.value().items)
                    paths.append(item.fullPath());
            }
        }
    }
    *listing = false;
    // Sorting lets tests compare the list without depending on the order of the listing.
    paths.sort();
    return paths;
}

} // namespace zentavo
