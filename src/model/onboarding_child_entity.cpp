/*
 * Creates, reads, writes and copies one child of the sign-up answers. The constructors, fromJson
 * and copyWith all end in the private constructor, which fills in a missing birth year and drops
 * repeated template ids, so both rules hold however the child was made. The device's clock decides
 * the default birth year and the age.
 */
#include "model/onboarding_child_entity.h"

#include "foundation/current_time_zone.h"
#include "foundation/loc_key.h"
#include "model/record_reading.h"

#include <QSet>
#include <QUuid>

namespace zentavo {

namespace {
const QString onboardingChildEntityName = QStringLiteral("name");
const QString kWeekdayLimit = QStringLiteral("weekdayLimit");
const QString kWeekendLimit = QStringLiteral("weekendLimit");
const QString kWeekdayTokenLimit = QStringLiteral("weekdayTokenLimit");
const QString kWeekendTokenLimit = QStringLiteral("weekendTokenLimit");
const QString kAge = QStringLiteral("age");
const QString kActivityTemplateIds = QStringLiteral("activityTemplateIds");

// The list keeps the order and the set only remembers what was seen: "a", "b", "a" gives "a", "b".
QStringList withoutRepeats(const QStringList& ids)
{
    QStringList result;
    QSet<QString> seen;
    for (const QString& id : ids) {
        if (!seen.contains(id)) {
            seen.insert(id);
            result.append(id);
        }
    }
    return result;
}

// A stored 0 is kept; the fallback is for a key without a value.
qint64 limitOr(const DocumentMap& map, const QString& key, qint64 fallback)
{
    return RecordReading::optionalOf<qint64>(map, key).value_or(fallback);
}
} // namespace

OnboardingChildEntity::OnboardingChildEntity()
    : OnboardingChildEntity(Fields {})
{
}

// Each call draws a new id, so two children made from equal fields, or read twice from the same
// map, do not compare equal.
OnboardingChildEntity::OnboardingChildEntity(Fields fields)
    : OnboardingChildEntity(QUuid::createUuid().toString(QUuid::WithoutBraces), std::move(fields))
{
}

// An empty age is turned into a year once, here, and then kept; it does not move on when the
// calendar year changes.
OnboardingChildEntity::OnboardingChildEntity(QString id, Fields fields)
    : id_(std::move(id))
    , name_(std::move(fields.name))
    , weekdayLimit_(fields.weekdayLimit)
    , weekendLimit_(fields.weekendLimit)
    , weekdayTokenLimit_(fields.weekdayTokenLimit)
    , weekendTokenLimit_(fields.weekendTokenLimit)
    , age_(fields.age.value_or(defaultBirthYear()))
    , activityTemplateIds_(withoutRepeats(fields.activityTemplateIds))
{
}

qint64 OnboardingChildEntity::defaultBirthYear()
{
    // A device date in 2025 gives 2019.
    return CurrentTimeZone::deviceNow().date().year() - defaultAgeYears;
}

qint64 OnboardingChildEntity::realKidAge() const
{
    // Only years are subtracted, so a birth year of 2018 gives 7 on every day of 2025, before the
    // birthday too.
    return CurrentTimeZone::deviceNow().date().year() - age_;
}

std::optional<QString> OnboardingChildEntity::errorMessage() const
{
    // The bound itself is allowed: 82800 and 3600 make 86400 and pass, while 82801 and 3600 give
    // the message.
    if (weekdayLimit_ + weekdayTokenLimit_ <= maxDailyAllowance)
        return std::nullopt;
    return LocKey(QStringLiteral("avatar_alowance_time_dialog"), QStringLiteral("error_more_then_24_hours"))
        .text();
}

OnboardingChildEntity OnboardingChildEntity::fromJson(const DocumentMap& map)
{
    using RecordReading::optionalOf;
    return OnboardingChildEntity(Fields {
        .name = RecordReading::required<QString>(map, onboardingChildEntityName),
        .weekdayLimit = limitOr(map, kWeekdayLimit, defaultWeekdayLimit),
        .weekendLimit = limitOr(map, kWeekendLimit, defaultWeekendLimit),
        .weekdayTokenLimit = limitOr(map, kWeekdayTokenLimit, defaultWeekdayTokenLimit),
        .weekendTokenLimit = limitOr(map, kWeekendTokenLimit, defaultWeekendTokenLimit),
        .age = optionalOf<qint64>(map, kAge),
        .activityTemplateIds = optionalOf<QStringList>(map, kActivityTemplateIds).value_or(QStringList {}),
    });
}

DocumentMap OnboardingChildEntity::toJson() const
{
    DocumentList ids;
    for (const QString& id : activityTemplateIds_)
        ids.append(DocumentValue(id));
    // The id is left out. The birth year is written even if it came from the default, so a later
    // read gets the same year.
    return DocumentMap {
        { onboardingChildEntityName, DocumentValue(name_) },
        { kWeekdayLimit, DocumentValue(weekdayLimit_) },
        { kWeekendLimit, DocumentValue(weekendLimit_) },
        { kWeekdayTokenLimit, DocumentValue(weekdayTokenLimit_) },
        { kWeekendTokenLimit, DocumentValue(weekendTokenLimit_) },
        { kAge, DocumentValue(age_) },
        { kActivityTemplateIds, DocumentValue(std::move(ids)) },
    };
}

OnboardingChildEntity OnboardingChildEntity::copyWith(Changes changes) const
{
    // The private constructor takes the present id, which keeps the copy recognisable as the same
    // child. For age, no outer value keeps the year, and an outer value with nothing inside passes
    // an empty age on, which the constructor replaces with the default.
    return OnboardingChildEntity(id_,
        Fields {
            .name = changes.name.value_or(name_),
            .weekdayLimit = changes.weekdayLimit.value_or(weekdayLimit_),
            .weekendLimit = changes.weekendLimit.value_or(weekendLimit_),
            .weekdayTokenLimit = changes.weekdayTokenLimit.value_or(weekdayTokenLimit_),
            .weekendTokenLimit = changes.weekendTokenLimit.value_or(weekendTokenLimit_),
            .age = changes.age ? *changes.age : std::optional<qint64>(age_),
            .activityTemplateIds = changes.activityTemplateIds.value_or(activityTemplateIds_),
        });
}

} // namespace zentavo
