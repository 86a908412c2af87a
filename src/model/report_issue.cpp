/*
 * Reads a problem report from a document, writes it back, and makes changed or reduced copies of
 * it. Reading fills absent or null entries with defaults, while a value of the wrong type under a
 * key read through optionalOf still throws. For the reporter, avatar and device texts, empty means
 * nothing was selected: textOrNull writes it as null and textOr turns null into empty again, so
 * the state survives a round trip.
 */
#include "model/report_issue.h"

#include "foundation/document_cast.h"
#include "foundation/parsing_utils.h"
#include "model/record_reading.h"

namespace zentavo {

using RecordReading::optionalOf;

namespace {

// Absent and null both become an empty text; callers that must tell them from a stored text use
// optionalOf directly.
QString textOr(const DocumentMap& data, const QString& key)
{
    return optionalOf<QString>(data, key).value_or(QString());
}

QStringList listOr(const DocumentMap& data, const QString& key)
{
    return optionalOf<QList<QString>>(data, key).value_or(QStringList());
}

// Who and where a report was filed from: null when nothing was selected.
DocumentValue textOrNull(const QString& text)
{
    return text.isEmpty() ? DocumentValue() : DocumentValue(text);
}

} // namespace

ReportIssue::ReportIssue(Fields fields)
    : fields_(std::move(fields))
{
}

ReportIssue ReportIssue::fromDocumentSnapshot(const QString& id, const DocumentMap& data)
{
    // Read first because it serves twice, as its own field and as the source of a missing title.
    const QString description = textOr(data, QStringLiteral("description"));
    // Category and status stay optional here so that the parser is called only on a text that is
    // present.
    const std::optional<QString> category = optionalOf<QString>(data, QStringLiteral("category"));
    const std::optional<QString> status = optionalOf<QString>(data, QStringLiteral("status"));
    // A missing title takes the first titleFromDescriptionLength characters of the description, or
    // all of it when shorter; a title stored as "" stays empty. Category and status have two ways
    // to their default, an absent entry and a name the parser gives no value for: both end in BUG
    // or UNDER_REVIEW.
    return ReportIssue(Fields {
        .id = id,
        .title = optionalOf<QString>(data, QStringLiteral("title"))
                     .value_or(description.left(titleFromDescriptionLength)),
        .category
        = (category ? IssueParser::toIssueTypeEnum(*category) : std::nullopt).value_or(IssueType::BUG),
        .accountName = textOr(data, QStringLiteral("accountName")),
        .accountId = textOr(data, QStringLiteral("accountId")),
        .loggedUserName = textOr(data, QStringLiteral("loggedUserName")),
        .loggedUserId = textOr(data, QStringLiteral("loggedUserId")),
        .avatarName = textOr(data, QStringLiteral("avatarName")),
        .avatarId = textOr(data, QStringLiteral("avatarId")),
        .deviceId = textOr(data, QStringLiteral("deviceId")),
        .deviceOS = textOr(data, QStringLiteral("deviceOS")),
        .description = description,
        .affectedPlatforms = listOr(data, QStringLiteral("affectedPlatforms")),
        .attachedImages = listOr(data, QStringLiteral("attachedImages")),
        .tags = ParsingUtils::parseStringSet(data, QStringLiteral("tags")),
        .votes = optionalOf<qint64>(data, QStringLiteral("votes")).value_or(0),
        .status = (status ? IssueParser::toIssueStatusEnum(*status) : std::nullopt)
                      .value_or(IssueStatus::UNDER_REVIEW),
        .createdAt = optionalOf<Timestamp>(data, QStringLiteral("createdAt")),
    });
}

// The held createdAt is not written: the caller's time goes in its place, so each write carries
// the time passed to it. The id is left out as well.
DocumentMap ReportIssue::forRequest(const Timestamp& now) const
{
    const Fields& f = fields_;
    return DocumentMap {
        { QStringLiteral("title"), f.title },
        { QStringLiteral("category"), valueName(f.category) },
        { QStringLiteral("accountName"), textOrNull(f.accountName) },
        { QStringLiteral("accountId"), textOrNull(f.accountId) },
        { QStringLiteral("loggedUserName"), textOrNull(f.loggedUserName) },
        { QStringLiteral("loggedUserId"), textOrNull(f.loggedUserId) },
        { QStringLiteral("avatarName"), textOrNull(f.avatarName) },
        { QStringLiteral("avatarId"), textOrNull(f.avatarId) },
        { QStringLiteral("deviceId"), textOrNull(f.deviceId) },
        { QStringLiteral("deviceOS"), textOrNull(f.deviceOS) },
        { QStringLiteral("description"), f.description },
        { QStringLiteral("affectedPlatforms"), toDocumentValue(f.affectedPlatforms) },
        { QStringLiteral("attachedImages"), toDocumentValue(f.attachedImages) },
        { QStringLiteral("tags"), toDocumentValue(f.tags) },
        { QStringLiteral("votes"), f.votes },
        { QStringLiteral("status"), valueName(f.status) },
        { QStringLiteral("createdAt"), now },
    };
}

ReportIssue ReportIssue::copyWith(const Changes& changes) const
{
    Fields f = fields_;
    // Without a new id the copy keeps the current one.
    if (changes.id)
        f.id = *changes.id;
    // What is not assigned here carries over from the copied fields: the reporter, avatar and
    // device details, the votes and createdAt.
    f.title = changes.title.value_or(f.title);
    f.category = changes.category.value_or(f.category);
    f.description = changes.description.value_or(f.description);
    f.affectedPlatforms = changes.affectedPlatforms.value_or(f.affectedPlatforms);
    f.attachedImages = changes.attachedImages.value_or(f.attachedImages);
    f.tags = changes.tags.value_or(f.tags);
    f.status = changes.status.value_or(f.status);
    return ReportIssue(std::move(f));
}

ReportIssue ReportIssue::boardView() const
{
    const Fields& f = fields_;
    // Built from a chosen list instead of a full copy, so the account, user, avatar and device
    // details and the attached images are left at their defaults. A member added to Fields stays
    // out of this view until it is named here.
    return ReportIssue(Fields {
        .id = f.id,
        .title = f.title,
        .category = f.category,
        .description = f.description,
        .affectedPlatforms = f.affectedPlatforms,
        .tags = f.tags,
        .votes = f.votes,
        .status = f.status,
        .createdAt = f.createdAt,
    });
}

} // namespace zentavo
