#pragma once

#include "foundation/document_map.h"
#include "foundation/timestamp.h"
#include "model/issue_type.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zentavo {

// A bug report or suggestion on the shared ideas-and-issues board, with where it was filed.
class ReportIssue {
public:
    static constexpr qsizetype titleFromDescriptionLength = 30;

    struct Fields {
        std::optional<QString> id {};
        QString title {};
        IssueType category = IssueType::BUG;
        QString accountName {};
        QString accountId {};
        QString loggedUserName {};
        QString loggedUserId {};
        QString avatarName {};
        QString avatarId {};
        QString deviceId {};
        QString deviceOS {};
        // Markdown.
        QString description {};
        QStringList affectedPlatforms {};
        // Download addresses of the pictures and videos attached.
        QStringList attachedImages {};
        QStringList tags {};
        qint64 votes = 0;
        IssueStatus status = IssueStatus::UNDER_REVIEW;
        std::optional<Timestamp> createdAt {};

        bool operator==(const Fields&) const = default;
    };

    struct Changes {
        std::optional<std::optional<QString>> id {};
        std::optional<QString> title {};
        std::optional<IssueType> category {};
        std::optional<QString> description {};
        std::optional<QStringList> affectedPlatforms {};
        std::optional<QStringList> attachedImages {};
        std::optional<QStringList> tags {};
        std::optional<IssueStatus> status {};
    };

    ReportIssue() = default;
    explicit ReportIssue(Fields fields);

    const Fields& fields() const { return fields_; }
    const std::optional<QString>& id() const { return fields_.id; }
    const QString& title() const { return fields_.title; }
    IssueType category() const { return fields_.category; }
    const QString& accountId() const { return fields_.accountId; }
    const QString& description() const { return fields_.description; }
    qint64 votes() const { return fields_.votes; }
    IssueStatus status() const { return fields_.status; }

    // A missing title is the start of the description; unknown or missing kinds and stages
    // take BUG and UNDER_REVIEW. A value of the wrong type throws TypeError.
    static ReportIssue fromDocumentSnapshot(const QString& id, const DocumentMap& data);
    // Every field but the id, "createdAt" stamped with `now`; an empty name or id of who and
    // where it was filed from is null.
    DocumentMap forRequest(const Timestamp& now) const;
    ReportIssue copyWith(const Changes& changes) const;

    // What another family sees of the report: its id, title, description, kind, stage, votes,
    // tags, affected platforms and creation time; nothing of who filed it.
    ReportIssue boardView() const;

    bool operator==(const ReportIssue&) const = default;

private:
    Fields fields_;
};

} // namespace zentavo
