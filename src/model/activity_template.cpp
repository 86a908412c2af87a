/*
 * Turns catalogue documents into templates and back, and works out how tags, assigned avatars and
 * new names are shown. fromDocumentSnapshot gathers values in a Fields and answers a standard
 * exception with a flagged placeholder; copyWith carries that flag along. The free functions on
 * tags and smart ids hold the actual logic, and the matching member functions pass their own lists
 * to them. Equality comes in two strengths: == leaves out the calendars and the placeholder flag,
 * streamEquals adds both.
 */
#include "model/activity_template.h"

#include "foundation/loc_key.h"
#include "foundation/parsing_utils.h"
#include "foundation/text_form.h"
#include "model/account.h"
#include "model/activity.h"
#include "model/avatar.h"
#include "model/record_lists.h"
#include "model/record_reading.h"

#include <algorithm>

namespace zentavo {

using RecordReading::optionalOf;
using RecordReading::required;

namespace {
} // namespace

QStringList shownTags(const QStringList& tags)
{
    QStringList shown;
    QList<int> ages;
    for (const QString& tag : tags) {
        bool whole = false;
        const int age = tag.toInt(&whole);
        // Comparing with the printed number lets just the plain spelling count as an age: "7"
        // does, whereas "07" and "+7" stay ordinary tags, as does "100".
        if (whole && age >= 0 && age < 100 && tag == QString::number(age)) {
            // Ages are kept once each because the run test below compares their count with their
            // span.
            if (!ages.contains(age))
                ages.append(age);
        } else {
            shown.append(tag);
        }
    }
    if (ages.isEmpty())
        return shown;
    std::sort(ages.begin(), ages.end());
    QStringList figures;
    for (int age : ages)
        figures.append(QString::number(age));
    // For distinct sorted ages, span equals count just when there is no gap: 6, 7, 8 gives 8 - 6 +
    // 1 = 3 and becomes one range, while 6, 8, 9 gives 4 against 3 and is listed. Two neighbours
    // such as 6, 7 are listed too, since a range needs at least three ages.
    const bool run = ages.size() >= 3 && ages.last() - ages.first() + 1 == ages.size();
    const QString listed
        = run ? figures.first() + QChar(0x2013) + figures.last() : figures.join(QStringLiteral(", "));
    shown.append(
        LocKey(QStringLiteral("global"), QStringLiteral("activity_ages")).amountText(ages.size(), listed));
    return shown;
}

QString tagsAsString(const QStringList& tags)
{
    QStringList marked;
    for (const QString& tag : shownTags(tags))
        marked.append(QLatin1Char('#') + tag);
    return marked.join(QStringLiteral(", "));
}

QList<Avatar> assignedAvatars(const QStringList& smartIds, const QList<Avatar>& avatars)
{
    QList<Avatar> result;
    // Looping over the avatars rather than the ids keeps the avatars' order; a repeated id adds
    // nothing and an id without an avatar is skipped.
    for (const Avatar& avatar : avatars)
        if (smartIds.contains(avatar.smartId()))
            result.append(avatar);
    return result;
}

QStringList assignedNames(
    const QStringList& smartIds, const QList<Avatar>& avatars, const std::optional<QString>& fallback)
{
    QStringList names;
    for (const Avatar& avatar : assignedAvatars(smartIds, avatars))
        names.append(avatar.name());
    // The result has at least one entry, so a caller can take the first without checking.
    if (names.isEmpty())
        names.append(fallback.value_or(QString()));
    return names;
}

ActivityTemplate::ActivityTemplate(std::optional<QString> id, Fields fields)
    : id_(std::move(id))
    , f_(std::move(fields))
{
}

ActivityTemplate ActivityTemplate::fromDocumentSnapshot(const QString& documentId, const DocumentMap& data)
{
    try {
        Fields f;
        if (const auto bonuses = optionalOf<DocumentMap>(data, QStringLiteral("bonuses")))
            f.bonuses = ActivityBonuses::fromJson(*bonuses);
        f.duration = required<qint64>(data, QStringLiteral("duration"));
        f.linkedSmartIds = required<QStringList>(data, QStringLiteral("linkedSmartIds"));
        // The map is required here although Fields allows no reward, which is why forRequest
        // writes zeros for a missing one. Such a template comes back with a reward of four zeros,
        // not without one.
        f.reward = ActivityReward::fromJson(required<DocumentMap>(data, QStringLiteral("reward")));
        f.rewardId = optionalOf<QString>(data, QStringLiteral("rewardId"));
        f.rewardName = optionalOf<QString>(data, QStringLiteral("rewardName"));
        f.templateInstance
            = ActivityInstance::fromJson(required<DocumentMap>(data, QStringLiteral("template")));
        f.tags = ParsingUtils::parseStringSet(data, QStringLiteral("tags"));
        f.calendars = Calendar::fromDocumentSnapshotAsList(data.find(QStringLiteral("calendars")));
        return ActivityTemplate(documentId, std::move(f));
    } catch (const std::exception& error) {
        ActivityTemplate placeholder(documentId,
            Fields { .rewardName = RecordReading::placeholderName(RecordReading::failureText(error)) });
        placeholder.placeholder_ = true;
        return placeholder;
    }
}

DocumentMap ActivityTemplate::forRequest() const
{
    return DocumentMap {
        { QStringLiteral("bonuses"), f_.bonuses ? DocumentValue(f_.bonuses->forRequest()) : DocumentValue() },
        { QStringLiteral("duration"), f_.duration },
        { QStringLiteral("linkedSmartIds"), toDocumentValue(f_.linkedSmartIds) },
        { QStringLiteral("reward"), f_.reward.value_or(ActivityReward()).forRequest() },
        { QStringLiteral("rewardId"), toDocumentValue(f_.rewardId) },
        { QStringLiteral("rewardName"), toDocumentValue(f_.rewardName) },
        { QStringLiteral("template"), f_.templateInstance.forRequest() },
        { QStringLiteral("tags"), toDocumentValue(f_.tags) },
        { QStringLiteral("calendars"), forRequestList(f_.calendars) },
    };
}

ActivityTemplate ActivityTemplate::copyWith(Changes c) const
{
    Fields f = f_;
    if (c.calendars)
        f.calendars = *c.calendars;
    if (c.linkedSmartIds)
        f.linkedSmartIds = *c.linkedSmartIds;
    // The outer optional says whether to change, the inner one what to store: an engaged outer
    // with an empty inner clears the reward. Assigning std::nullopt to the change leaves the outer
    // empty and so keeps the reward. rewardId and rewardName work alike.
    if (c.reward)
        f.reward = *c.reward;
    if (c.rewardId)
        f.rewardId = *c.rewardId;
    if (c.rewardName)
        f.rewardName = *c.rewardName;
    if (c.tags)
        f.tags = *c.tags;
    if (c.templateInstance)
        f.templateInstance = *c.templateInstance;
    ActivityTemplate copy(c.id ? c.id() : id_, std::move(f));
    // The constructor leaves the flag false, so without this line a copy of a placeholder would
    // pass for a real template and could be written over the unreadable document.
    copy.placeholder_ = placeholder_;
    return copy;
}

QString ActivityTemplate::generateUniqueActivityName(
    const QString& name, int depth, const QList<Activity>& activities)
{
    if (activities.isEmpty())
        return name;
    // Level 1 stands for the bare name: from depth 1 with "Dishes" and "Dishes 2" taken, the
    // result is "Dishes 3". Starting at depth 2 skips the bare name even if it is free. The loop
    // ends because a finite list can block only finitely many candidates.
    for (int level = depth;; ++level) {
        const QString candidate = level == 1 ? name : name + QLatin1Char(' ') + QString::number(level);
        const bool taken = std::any_of(activities.begin(), activities.end(),
            [&](const Activity& activity) { return activity.instance().displayName() == candidate; });
        if (!taken)
            return candidate;
    }
}

bool ActivityTemplate::linkedToAccountId(const std::optional<QString>& accountId) const
{
    return accountId && f_.linkedSmartIds.contains(Account::smartIdPrefix() + *accountId);
}

bool ActivityTemplate::linkedToAvatar(const Avatar* avatar) const
{
    return avatar && f_.linkedSmartIds.contains(avatar->smartId());
}

QList<Avatar> ActivityTemplate::getAssignedAvatarList(const QList<Avatar>& avatars) const
{
    return assignedAvatars(f_.linkedSmartIds, avatars);
}

QStringList ActivityTemplate::getAssignedNamesList(
    const QList<Avatar>& avatars, const std::optional<QString>& fallback) const
{
    return assignedNames(f_.linkedSmartIds, avatars, fallback);
}

QString ActivityTemplate::getTagsAsString() const
{
    return tagsAsString(f_.tags);
}

QString ActivityTemplate::toString() const
{
    const QStringList parts {
        QStringLiteral("id: ") + textFormOf(id_),
        QStringLiteral("bonuses: ") + textFormOf(f_.bonuses),
        QStringLiteral("duration: ") + QString::number(f_.duration),
        QStringLiteral("linkedSmartIds: ") + textFormOf(f_.linkedSmartIds),
        QStringLiteral("reward: ") + textFormOf(f_.reward),
        QStringLiteral("rewardId: ") + textFormOf(f_.rewardId),
        QStringLiteral("rewardName: ") + textFormOf(f_.rewardName),
        QStringLiteral("template: ") + f_.templateInstance.toString(),
        QStringLiteral("tags: ") + textFormOf(f_.tags),
        QStringLiteral("calendars: ") + textFormOf(f_.calendars),
    };
    return QStringLiteral("ActivityTemplate{") + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

bool ActivityTemplate::operator==(const ActivityTemplate& o) const
{
    // The fields are listed by hand, so a new one in Fields goes unnoticed by comparisons until it
    // is added here.
    return id_ == o.id_ && f_.bonuses == o.f_.bonuses && f_.duration == o.f_.duration
        && f_.linkedSmartIds == o.f_.linkedSmartIds && f_.reward == o.f_.reward
        && f_.rewardId == o.f_.rewardId && f_.rewardName == o.f_.rewardName
        && f_.templateInstance == o.f_.templateInstance && f_.tags == o.f_.tags;
}

bool streamEquals(const ActivityTemplate& a, const ActivityTemplate& b)
{
    return a == b && a.fields().calendars == b.fields().calendars && a.isPlaceholder() == b.isPlaceholder();
}

} // namespace zentavo
