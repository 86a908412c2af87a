#pragma once

#include "foundation/document_map.h"
#include "model/activity_bonuses.h"
#include "model/activity_instance.h"
#include "model/activity_reward.h"
#include "model/calendar.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zentavo {

class Activity;
class Avatar;

// An entry of the family's activity catalogue ("accounts"/a/"activity_templates"/id).
class ActivityTemplate {
public:
    struct Fields {
        std::optional<ActivityBonuses> bonuses {};
        qint64 duration = 0;
        QStringList linkedSmartIds {};
        std::optional<ActivityReward> reward {};
        std::optional<QString> rewardId {};
        std::optional<QString> rewardName {};
        ActivityInstance templateInstance {};
        // An ordered set.
        QStringList tags {};
        QList<Calendar> calendars {};
    };

    // bonuses and duration always stay.
    struct Changes {
        // A producer of the new id; one giving nothing makes a duplicate without an id.
        std::function<std::optional<QString>()> id {};
        std::optional<QList<Calendar>> calendars {};
        std::optional<QStringList> linkedSmartIds {};
        std::optional<std::optional<ActivityReward>> reward {};
        std::optional<std::optional<QString>> rewardId {};
        std::optional<std::optional<QString>> rewardName {};
        std::optional<QStringList> tags {};
        std::optional<ActivityInstance> templateInstance {};
    };

    ActivityTemplate(std::optional<QString> id, Fields fields);

    // Never fails: a document that cannot be read gives a placeholder with the document id,
    // rewardName "Error: " and the failure text, flagged by isPlaceholder() so that no store
    // writes it back over the document.
    static ActivityTemplate fromDocumentSnapshot(const QString& documentId, const DocumentMap& data);
    // 9 keys; a template without reward is written with four zeros.
    DocumentMap forRequest() const;
    ActivityTemplate copyWith(Changes changes) const;

    const std::optional<QString>& id() const { return id_; }
    const Fields& fields() const { return f_; }
    const ActivityInstance& templateInstance() const { return f_.templateInstance; }
    const QStringList& linkedSmartIds() const { return f_.linkedSmartIds; }
    const std::optional<ActivityReward>& reward() const { return f_.reward; }
    bool isPlaceholder() const { return placeholder_; }

    // The name itself when no activity has it; else the name followed by " 2", " 3", ...
    // (from `depth`) until no activity's display name equals it exactly.
    static QString generateUniqueActivityName(
        const QString& name, int depth, const QList<Activity>& activities);

    bool linkedToAccountId(const std::optional<QString>& accountId) const;
    bool linkedToAvatar(const Avatar* avatar) const;
    QList<Avatar> getAssignedAvatarList(const QList<Avatar>& avatars) const;
    QStringList getAssignedNamesList(
        const QList<Avatar>& avatars, const std::optional<QString>& fallback) const;
    QString getTagsAsString() const;

    QString toString() const;
    // Everything but the calendars.
    bool operator==(const ActivityTemplate& other) const;

private:
    std::optional<QString> id_;
    Fields f_;
    bool placeholder_ = false;
};

// Value streams compare templates by every field, calendars included.
bool streamEquals(const ActivityTemplate& a, const ActivityTemplate& b);

// The tags as they are shown: the ages a template is offered for (tags of a whole number, as
// the sign-up matches a child's age) as one tag "ages 2–18" (or "ages 6, 8", "age 7") after the
// others, so a catalogue offered to every age does not list each one.
QStringList shownTags(const QStringList& tags);
// "#a, #b" of the shown tags.
QString tagsAsString(const QStringList& tags);
// The avatars, in their order, whose smart id stands in the list, and their names (the
// fallback, or "", when there is none).
QList<Avatar> assignedAvatars(const QStringList& smartIds, const QList<Avatar>& avatars);
QStringList assignedNames(
    const QStringList& smartIds, const QList<Avatar>& avatars, const std::optional<QString>& fallback);

} // namespace zentavo
