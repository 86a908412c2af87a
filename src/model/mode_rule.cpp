/*
 * Reads mode rules from stored documents, writes them back, and copies, compares and prints them.
 * All state sits in one Fields value, and the constructor fills in a missing priority from the
 * rule type, so the other methods can count on one being set. Reading is tolerant as a whole but
 * strict in parts: a required field that fails loses the rule, not the caller. The id comes from
 * the document's own id and is not part of the written map.
 */
#include "model/mode_rule.h"

#include "foundation/parsing_utils.h"
#include "foundation/text_form.h"
#include "model/avatar.h"
#include "model/device.h"
#include "model/exclusion_date.h"
#include "model/profile.h"
#include "model/record_lists.h"
#include "model/record_reading.h"

namespace zentavo {

namespace {
// The result follows the order of the items, not of the ids: ids "b", "a" against items a, b, c
// give a, b. An id without an item is skipped, and an id listed twice adds its item once.
template <class T> QList<T> listed(const QStringList& ids, const QList<T>& items)
{
    QList<T> result;
    for (const T& item : items)
        if (ids.contains(item.id()))
            result.append(item);
    return result;
}

qint64 defaultPriority(ModeRuleType type)
{
    // A restriction gets the higher default, so it compares greater than an allowance when neither
    // has a priority of its own.
    return type == ModeRuleType::RESTRICTED ? 1 : 0;
}
} // namespace

QString title(ModeRuleType type)
{
    return type == ModeRuleType::ALLOWED ? QStringLiteral("Allowed") : QStringLiteral("Restricted");
}

ModeRule::ModeRule(Fields fields)
    : f_(std::move(fields))
{
    // An explicit priority is kept, including 0; only a missing one is derived, from the type
    // already stored in the fields.
    if (!f_.priority)
        f_.priority = defaultPriority(f_.ruleType);
}

ModeRule ModeRule::instance()
{
    // Fields not named here keep the defaults of Fields. Designated initialisers must stay in the
    // order in which the members are declared.
    return ModeRule(Fields { .priority = 0, .multiplier = 1, .minutesPerToken = 5 });
}

ModeRule ModeRule::restrictedInstance(const QString& id)
{
    return ModeRule(
        Fields { .id = id, .ruleType = ModeRuleType::RESTRICTED, .priority = 1, .allowConcurrency = false });
}

std::optional<ModeRule> ModeRule::fromDocumentSnapshot(const QString& documentId, const DocumentMap& data)
{
    using RecordReading::optionalOf;
    using RecordReading::required;
    // The whole read is inside the try, so one unreadable value gives up this rule alone: it is
    // logged and the caller gets nothing instead of an exception.
    try {
        Fields f;
        f.id = documentId;
        f.enabled = optionalOf<bool>(data, QStringLiteral("enabled")).value_or(true);
        f.name = required<QString>(data, QStringLiteral("name"));
        const auto type = optionalOf<QString>(data, QStringLiteral("ruleType"));
        // Letter case is ignored, so "restricted" gives RESTRICTED. A missing or unknown type
        // falls back to ALLOWED instead of failing the read.
        f.ruleType = findEnum<ModeRuleType>([&](ModeRuleType value) {
            return type && valueName(value).compare(*type, Qt::CaseInsensitive) == 0;
        }).value_or(ModeRuleType::ALLOWED);
        // Must come after the rule type, which sets the default passed here: 1 for a restriction,
        // 0 for an allowance.
        f.priority = ParsingUtils::parseInt(data, QStringLiteral("priority"), defaultPriority(f.ruleType));
        // The three id lists are required, so a document without one of them yields no rule,
        // whereas missing flags fall back to true.
        f.modes = required<QStringList>(data, QStringLiteral("modes"));
        f.avatars = required<QStringList>(data, QStringLiteral("avatars"));
        f.devices = required<QStringList>(data, QStringLiteral("devices"));
        f.calendars = Calendar::fromDocumentSnapshotAsList(data.find(QStringLiteral("calendars")));
        f.userBaseTime = ParsingUtils::parseInt(data, QStringLiteral("userBaseTime"));
        f.maxAllowedTime = ParsingUtils::parseInt(data, QStringLiteral("maxAllowedTime"));
        f.multiplier = ParsingUtils::parseDouble(data, QStringLiteral("multiplier"));
        f.illegalMultiplier = ParsingUtils::parseDouble(data, QStringLiteral("illegalMultiplier"));
        f.minutesPerToken = ParsingUtils::parseDouble(data, QStringLiteral("minutesPerToken"));
        f.warning = ParsingUtils::parseInt(data, QStringLiteral("warning"));
        f.allowConcurrency = optionalOf<bool>(data, QStringLiteral("allowConcurrency")).value_or(true);
        f.ttl = optionalOf<Timestamp>(data, QStringLiteral("ttl"));
        // A missing list counts as empty. An entry without a text "avatarId" throws, which drops
        // the whole rule and not just that entry.
        for (const DocumentMap& entry :
            optionalOf<QList<DocumentMap>>(data, QStringLiteral("excludeCalendars"))
                .value_or(QList<DocumentMap>()))
            f.excludeCalendars.append(
                Exclusion(required<QString>(entry, QStringLiteral("avatarId")), ExclusionDate::read(entry)));
        return ModeRule(std::move(f));
    } catch (const std::exception& error) {
        RecordReading::logReadError(QStringLiteral("ModeRule"), error);
        return std::nullopt;
    }
}

DocumentMap ModeRule::forRequest() const
{
    DocumentList exclusions;
    // Each pair becomes a map with the child's id and the date, the shape the reading loop takes
    // apart again.
    for (const Exclusion& entry : f_.excludeCalendars)
        exclusions.append(DocumentMap { { QStringLiteral("avatarId"), entry.first() },
            { QStringLiteral("dateString"), toDocumentValue(entry.second()) } });
    // The type is written by its value name, which the reader matches again. The priority goes
    // through the accessor, so a derived default is stored like an explicit one.
    return DocumentMap {
        { QStringLiteral("enabled"), f_.enabled },
        { QStringLiteral("name"), f_.name },
        { QStringLiteral("ruleType"), valueName(f_.ruleType) },
        { QStringLiteral("priority"), priority() },
        { QStringLiteral("modes"), toDocumentValue(f_.modes) },
        { QStringLiteral("avatars"), toDocumentValue(f_.avatars) },
        { QStringLiteral("devices"), toDocumentValue(f_.devices) },
        { QStringLiteral("calendars"), forRequestList(f_.calendars) },
        { QStringLiteral("userBaseTime"), f_.userBaseTime },
        { QStringLiteral("maxAllowedTime"), f_.maxAllowedTime },
        { QStringLiteral("multiplier"), f_.multiplier },
        { QStringLiteral("illegalMultiplier"), f_.illegalMultiplier },
        { QStringLiteral("minutesPerToken"), f_.minutesPerToken },
        { QStringLiteral("warning"), f_.warning },
        { QStringLiteral("allowConcurrency"), f_.allowConcurrency },
        { QStringLiteral("ttl"), toDocumentValue(f_.ttl) },
        { QStringLiteral("excludeCalendars"), exclusions },
    };
}

ModeRule ModeRule::copyWith(Changes c) const
{
    // Starting from a full copy carries over what no change below touches: enabled, priority and
    // excludeCalendars. A field is replaced only when its change is set, so an empty list given as
    // a change empties the field.
    Fields f = f_;
    if (c.id)
        f.id = *c.id;
    if (c.name)
        f.name = *c.name;
    if (c.ruleType)
        f.ruleType = *c.ruleType;
    if (c.modes)
        f.modes = *c.modes;
    if (c.avatars)
        f.avatars = *c.avatars;
    if (c.devices)
        f.devices = *c.devices;
    if (c.calendars)
        f.calendars = *c.calendars;
    if (c.userBaseTime)
        f.userBaseTime = *c.userBaseTime;
    if (c.maxAllowedTime)
        f.maxAllowedTime = *c.maxAllowedTime;
    if (c.multiplier)
        f.multiplier = *c.multiplier;
    if (c.illegalMultiplier)
        f.illegalMultiplier = *c.illegalMultiplier;
    if (c.minutesPerToken)
        f.minutesPerToken = *c.minutesPerToken;
    if (c.warning)
        f.warning = *c.warning;
    if (c.allowConcurrency)
        f.allowConcurrency = *c.allowConcurrency;
    if (c.ttl)
        f.ttl = *c.ttl;
    // The priority is already set in the copy, so the constructor leaves it as it is, even when
    // the type has changed.
    return ModeRule(std::move(f));
}

int ModeRule::compareTo(const ModeRule& other) const
{
    // Only priorities are compared, so 0 means equal rank and not equal rules. Comparing instead
    // of subtracting rules out an overflow with priorities that lie far apart.
    return priority() < other.priority() ? -1 : (priority() > other.priority() ? 1 : 0);
}

QList<Profile> ModeRule::getModes(const QList<Profile>& profiles) const
{
    // The special entry tested in getConsequencesType is matched here like an ordinary id and is
    // not expanded to every profile.
    return listed(f_.modes, profiles);
}

QList<Device> ModeRule::getDevices(const QList<Device>& devices) const
{
    return listed(f_.devices, devices);
}

QList<Avatar> ModeRule::getAvatars(const QList<Avatar>& avatars) const
{
    return listed(f_.avatars, avatars);
}

ConsequencesType ModeRule::getConsequencesType() const
{
    // One such entry is enough to block all modes, whatever other ids stand beside it.
    return f_.modes.contains(all) ? ConsequencesType::BLOCK_ALL_MODES : ConsequencesType::BLOCK_SOME_MODES;
}

bool ModeRule::isConsequencesForActivity() const
{
    // The name is part of the logic: a double quote anywhere in it, as in Late for "Piano", marks
    // the rule. ModeAllowance then leaves the end time out of the label, so changing how names are
    // built changes what is shown.
    return f_.name.contains(QLatin1Char('"'));
}

QString ModeRule::toString() const
{
    // The ttl and the excluded dates are not printed, so two rules with the same text can still be
    // unequal.
    const QStringList parts {
        QStringLiteral("id: ") + textFormOf(f_.id),
        QStringLiteral("enabled: ") + textFormOf(f_.enabled),
        QStringLiteral("name: ") + f_.name,
        QStringLiteral("ruleType: ") + textForm(f_.ruleType),
        QStringLiteral("priority: ") + QString::number(priority()),
        QStringLiteral("modes: ") + textFormOf(f_.modes),
        QStringLiteral("avatars: ") + textFormOf(f_.avatars),
        QStringLiteral("devices: ") + textFormOf(f_.devices),
        QStringLiteral("calendars: ") + textFormOf(f_.calendars),
        QStringLiteral("userBaseTime: ") + QString::number(f_.userBaseTime),
        QStringLiteral("maxAllowedTime: ") + QString::number(f_.maxAllowedTime),
        QStringLiteral("multiplier: ") + textFormOf(f_.multiplier),
        QStringLiteral("illegalMultiplier: ") + textFormOf(f_.illegalMultiplier),
        QStringLiteral("minutesPerToken: ") + textFormOf(f_.minutesPerToken),
        QStringLiteral("warning: ") + QString::number(f_.warning),
        QStringLiteral("allowConcurrency: ") + textFormOf(f_.allowConcurrency),
    };
    return QStringLiteral("ModeRule{") + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

bool ModeRule::operator==(const ModeRule& o) const
{
    const Fields& a = f_;
    const Fields& b = o.f_;
    // Written out member by member, so a new field has to be added here or rules differing only in
    // it count as equal. The lists compare in order: the same ids in another order make two rules
    // unequal.
    return a.id == b.id && a.enabled == b.enabled && a.name == b.name && a.ruleType == b.ruleType
        && priority() == o.priority() && a.modes == b.modes && a.avatars == b.avatars
        && a.devices == b.devices && a.calendars == b.calendars && a.userBaseTime == b.userBaseTime
        && a.maxAllowedTime == b.maxAllowedTime && a.multiplier == b.multiplier
        && a.illegalMultiplier == b.illegalMultiplier && a.minutesPerToken == b.minutesPerToken
        && a.warning == b.warning && a.allowConcurrency == b.allowConcurrency && a.ttl == b.ttl
        && a.excludeCalendars == b.excludeCalendars;
}

} // namespace zentavo
