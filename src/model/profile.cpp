/*
 * Reads modes from documents, writes them back, makes edited copies and answers questions about a
 * mode's name, limits, app rules and weekly windows. Reading gathers the values in a Fields record
 * and gives a blocked placeholder when a standard exception interrupts it. toJson() builds on
 * forRequest(), so the two share one list of keys. The slot queries start from the same stored
 * list: the ones that look ahead go through getTimeSlots(), which sorts by start, while the search
 * for the slot covering a moment walks the list as stored.
 */
#include "model/profile.h"

#include "foundation/enum_traits.h"
#include "foundation/parsing_utils.h"
#include "foundation/text_form.h"
#include "foundation/type_error.h"
#include "model/account.h"
#include "model/own_text.h"
#include "model/record_lists.h"
#include "model/record_reading.h"

#include <QTimeZone>
#include <algorithm>

namespace zentavo {

namespace {
// T is deduced from the fallback, so the default that is passed also settles which type is read: a
// qint64 default asks for a qint64. The fallback steps in only when optionalOf() gives nothing; an
// exception from it goes on to the caller.
template <class T> T orDefault(const DocumentMap& data, const QString& key, T fallback)
{
    return RecordReading::optionalOf<T>(data, key).value_or(std::move(fallback));
}

// A missing key reads 0, but a value that is present must parse: it is turned into text and
// trimmed first, and a failure throws instead of falling back to 0.
double strictReal(const DocumentMap& data, const QString& key)
{
    const DocumentValue* value = data.find(key);
    if (!value)
        return 0;
    const auto number = ParsingUtils::tryParseNumber(value->toString().trimmed());
    if (!number)
        throw TypeError(
            QStringLiteral("Expected a number in \"%1\", found \"%2\"").arg(key, value->toString()));
    return *number;
}
} // namespace

Profile::Profile(QString id, Fields fields)
    : id_(std::move(id))
    , f_(std::move(fields))
{
}

Profile Profile::fromDocumentSnapshot(const QString& documentId, const DocumentMap& data)
{
    using RecordReading::required;
    try {
        // An untouched Fields supplies the fallbacks, so a document without "bgColor" gets the
        // colour of a new mode. Keys read through required() take nothing from it.
        const Fields d;
        Fields f;
        f.allowConcurrency = orDefault(data, QStringLiteral("allowConcurrency"), d.allowConcurrency);
        f.allowances = Allowances::fromJson(required<DocumentMap>(data, QStringLiteral("allowances")));
        f.blocked = orDefault(data, QStringLiteral("blocked"), d.blocked);
        f.linkedSmartIds = required<QStringList>(data, QStringLiteral("linkedSmartIds"));
        f.multiplier = ParsingUtils::parseDouble(data, QStringLiteral("multiplier"), 1.0);
        f.name = required<QString>(data, QStringLiteral("name"));
        f.timeSlots = required<QList<TimeSlot>>(data, QStringLiteral("timeSlots"));
        f.illegalMultiplier = strictReal(data, QStringLiteral("illegalMultiplier"));
        f.icon = orDefault(data, QStringLiteral("icon"), d.icon);
        f.bgColor = orDefault(data, QStringLiteral("bgColor"), d.bgColor);
        f.restrictApps = orDefault(data, QStringLiteral("restrictApps"), d.restrictApps);
        f.blockedCategories = orDefault(data, QStringLiteral("blockedCategories"), d.blockedCategories);
        f.allowApps = orDefault(data, QStringLiteral("allowApps"), d.allowApps);
        f.allowedCategories = orDefault(data, QStringLiteral("allowedCategories"), d.allowedCategories);
        f.simpleRestrictApps = orDefault(data, QStringLiteral("simpleRestrictApps"), d.simpleRestrictApps);
        f.simpleAllowApps = orDefault(data, QStringLiteral("simpleAllowApps"), d.simpleAllowApps);
        f.localizedName = orDefault(data, QStringLiteral("localizedName"), d.localizedName);
        f.webBlockedDomains = orDefault(data, QStringLiteral("webBlockedDomains"), d.webBlockedDomains);
        f.webAllowedDomains = orDefault(data, QStringLiteral("webAllowedDomains"), d.webAllowedDomains);
        f.webBlockedCategories
            = orDefault(data, QStringLiteral("webBlockedCategories"), d.webBlockedCategories);
        f.webAllowedCategories
            = orDefault(data, QStringLiteral("webAllowedCategories"), d.webAllowedCategories);
        const auto manage = RecordReading::optionalOf<QString>(data, QStringLiteral("webManageMode"));
        // Names are compared exactly, so case counts. A missing or unknown name matches no mode
        // and takes the default rather than failing the whole document.
        f.webManageMode = findEnum<WebManageMode>([&](WebManageMode mode) {
            return manage && valueName(mode) == *manage;
        }).value_or(d.webManageMode);
        return Profile(documentId, std::move(f));
    } catch (const std::exception& error) {
        RecordReading::warnPlaceholder(QStringLiteral("Profile"), documentId, error);
        // Starts again from the defaults, so nothing half read from the document reaches the
        // placeholder.
        Fields f;
        f.name = RecordReading::placeholderName(RecordReading::failureText(error));
        // The defaults leave a mode unblocked, so without this line an unreadable mode would count
        // as usable.
        f.blocked = true;
        Profile profile(documentId, std::move(f));
        profile.placeholder_ = true;
        return profile;
    }
}

DocumentMap Profile::forRequest() const
{
    // The keys match those that fromDocumentSnapshot() reads; a new field has to be added to both,
    // or it is lost on the way out and back. The placeholder flag is not written, so the map of a
    // placeholder looks like that of an ordinary blocked mode whose name is the failure text.
    return DocumentMap {
        { QStringLiteral("allowConcurrency"), f_.allowConcurrency },
        { QStringLiteral("allowances"), f_.allowances.forRequest() },
        { QStringLiteral("blocked"), f_.blocked },
        { QStringLiteral("linkedSmartIds"), toDocumentValue(f_.linkedSmartIds) },
        { QStringLiteral("multiplier"), f_.multiplier },
        { QStringLiteral("illegalMultiplier"), f_.illegalMultiplier },
        { QStringLiteral("name"), f_.name },
        { QStringLiteral("timeSlots"), forRequestList(f_.timeSlots) },
        { QStringLiteral("icon"), f_.icon },
        { QStringLiteral("bgColor"), f_.bgColor },
        { QStringLiteral("restrictApps"), f_.restrictApps },
        { QStringLiteral("blockedCategories"), toDocumentValue(f_.blockedCategories) },
        { QStringLiteral("allowApps"), f_.allowApps },
        { QStringLiteral("allowedCategories"), toDocumentValue(f_.allowedCategories) },
        { QStringLiteral("simpleRestrictApps"), f_.simpleRestrictApps },
        { QStringLiteral("simpleAllowApps"), f_.simpleAllowApps },
        { QStringLiteral("localizedName"), f_.localizedName },
        { QStringLiteral("webBlockedDomains"), toDocumentValue(f_.webBlockedDomains) },
        { QStringLiteral("webAllowedDomains"), toDocumentValue(f_.webAllowedDomains) },
        { QStringLiteral("webBlockedCategories"), toDocumentValue(f_.webBlockedCategories) },
        { QStringLiteral("webAllowedCategories"), toDocumentValue(f_.webAllowedCategories) },
        { QStringLiteral("webManageMode"), valueName(f_.webManageMode) },
    };
}

DocumentMap Profile::toJson() const
{
    DocumentMap map = forRequest();
    map.insert(QStringLiteral("id"), id_);
    return map;
}

Profile Profile::copyWith(Changes c) const
{
    Fields f = f_;
    // Each test asks whether a replacement was given, not what it holds, so false, 0 or an empty
    // list still replaces the present value.
    if (c.allowConcurrency)
        f.allowConcurrency = *c.allowConcurrency;
    if (c.allowances)
        f.allowances = *c.allowances;
    if (c.blocked)
        f.blocked = *c.blocked;
    if (c.linkedSmartIds)
        f.linkedSmartIds = *c.linkedSmartIds;
    if (c.multiplier)
        f.multiplier = *c.multiplier;
    if (c.timeSlots)
        f.timeSlots = *c.timeSlots;
    if (c.illegalMultiplier)
        f.illegalMultiplier = *c.illegalMultiplier;
    if (c.icon)
        f.icon = *c.icon;
    if (c.bgColor)
        f.bgColor = *c.bgColor;
    if (c.restrictApps)
        f.restrictApps = *c.restrictApps;
    if (c.blockedCategories)
        f.blockedCategories = *c.blockedCategories;
    if (c.allowApps)
        f.allowApps = *c.allowApps;
    if (c.allowedCategories)
        f.allowedCategories = *c.allowedCategories;
    if (c.simpleRestrictApps)
        f.simpleRestrictApps = *c.simpleRestrictApps;
    if (c.simpleAllowApps)
        f.simpleAllowApps = *c.simpleAllowApps;
    if (c.localizedName)
        f.localizedName = *c.localizedName;
    if (c.webBlockedDomains)
        f.webBlockedDomains = *c.webBlockedDomains;
    if (c.webAllowedDomains)
        f.webAllowedDomains = *c.webAllowedDomains;
    if (c.webBlockedCategories)
        f.webBlockedCategories = *c.webBlockedCategories;
    if (c.webAllowedCategories)
        f.webAllowedCategories = *c.webAllowedCategories;
    if (c.webManageMode)
        f.webManageMode = *c.webManageMode;
    // Has to follow the localizedName change above, because the name is weighed against the copy's
    // key, not the old one. It also runs when no name is given, with the present name as the
    // candidate.
    f.name = OwnText::stored(c.name, f_.name, f.localizedName);
    Profile copy(c.id.value_or(id_), std::move(f));
    // The constructor leaves the flag false; without this a copy of a placeholder would pass for a
    // mode that was read properly.
    copy.placeholder_ = placeholder_;
    return copy;
}

QString Profile::displayName() const
{
    return OwnText::display(f_.name, f_.localizedName);
}

// A name of spaces alone does not count, in step with displayName(), which then shows the
// localised text. For a mode without a localizedName any other name still counts as overridden.
bool Profile::isNameOverridden() const
{
    return !f_.name.trimmed().isEmpty();
}

bool Profile::hasTimeLimit() const
{
    const Allowances& a = f_.allowances;
    // 86400 seconds are 24 × 3600, a whole day, which means no limit. One weekday that differs is
    // enough: 7200 on Saturday and 86400 on the other six gives true.
    for (const Day* day : { &a.mon(), &a.tue(), &a.wed(), &a.thu(), &a.fri(), &a.sat(), &a.sun() })
        if (day->limitSeconds() != 86400)
            return true;
    return false;
}

// The four flags are independent fields, so more than one may be set and the order of the tests
// decides. Flags for single apps come before those for categories, and restricting before
// allowing: simpleAllowApps together with restrictApps gives ALLOW_SOME_APPS.
AppsManageMode Profile::appsManageMode() const
{
    if (f_.simpleRestrictApps)
        return AppsManageMode::RESTRICT_SOME_APPS;
    if (f_.simpleAllowApps)
        return AppsManageMode::ALLOW_SOME_APPS;
    if (f_.restrictApps)
        return AppsManageMode::RESTRICT_SOME_APP_CATEGORIES;
    if (f_.allowApps)
        return AppsManageMode::ALLOW_SOME_APP_CATEGORIES;
    return AppsManageMode::ALL_APPS_ALLOWED;
}

QList<TimeSlot> Profile::getTimeSlots(const QString& weekDay) const
{
    QList<TimeSlot> slotList;
    for (const TimeSlot& slot : f_.timeSlots)
        if (slot.days().contains(weekDay))
            slotList.append(slot);
    // Stable, so slots with the same start keep their stored order and the callers that take the
    // first match get a predictable one.
    std::stable_sort(slotList.begin(), slotList.end(),
        [](const TimeSlot& a, const TimeSlot& b) { return a.startTimeInSeconds() < b.startTimeInSeconds(); });
    return slotList;
}

std::optional<TimeSlot> Profile::getCurrentTimeSlot(const QDateTime& time) const
{
    return getTimeslotBySecondsAndWeekDay(TimeSlot::secondOfDay(time), TimeSlot::weekDayKey(time));
}

std::optional<TimeSlot> Profile::getTimeslotBySecondsAndWeekDay(
    qint64 secondOfDay, const QString& weekDay) const
{
    // Walks the stored order, not the sorted one: where two slots overlap, the one stored first
    // wins, even if the other starts earlier.
    for (const TimeSlot& slot : f_.timeSlots)
        if (slot.days().contains(weekDay) && slot.covers(secondOfDay))
            return slot;
    return std::nullopt;
}

std::optional<TimeSlot> Profile::getNextTimeSlot(const QDateTime& time) const
{
    const qint64 second = TimeSlot::secondOfDay(time);
    // The list is sorted by start, so the first slot that passes is the nearest. Only the weekday
    // of `time` is searched; nextAnyDayTimeSlot() covers the days after it.
    for (const TimeSlot& slot : getTimeSlots(TimeSlot::weekDayKey(time))) {
        // A slot that starts at this very second is not a next one. An end of 0 is the midnight
        // that closes the day: at 10:00 (36000) a slot from 20:00 to 00:00 starts at 72000 and
        // qualifies, though 0 is not greater than 36000.
        if (slot.startTimeInSeconds() > second
            && (slot.endTimeInSeconds() == 0 || slot.endTimeInSeconds() > second))
            return slot;
    }
    return std::nullopt;
}

std::optional<std::pair<QDateTime, TimeSlot>> Profile::nextAnyDayTimeSlot(const QDateTime& time) const
{
    // Starts at 1 and stops at 6, so the present weekday is not searched, neither today nor a week
    // on: asked on a Monday it tries Tuesday to Sunday, and a mode with Monday slots only gives
    // nothing.
    for (int n = 1; n <= 6; ++n) {
        // Built in the zone of `time`, so the weekday looked up and the midnight returned belong
        // to the caller's calendar, not to the system's zone.
        const QDateTime day(time.date().addDays(n), QTime(0, 0), time.timeZone());
        const QList<TimeSlot> slotList = getTimeSlots(TimeSlot::weekDayKey(day));
        if (!slotList.isEmpty())
            return std::make_pair(day, slotList.first());
    }
    return std::nullopt;
}

bool Profile::isAvatarRegistered(
    const std::optional<QString>& avatarId, const std::optional<QString>& accountId) const
{
    // The account matches only as the sole linked id; once a second id is linked, only the avatar
    // test below can succeed.
    if (accountId && f_.linkedSmartIds.size() == 1
        && f_.linkedSmartIds.first() == Account::smartIdPrefix() + *accountId)
        return true;
    // Linked ids carry a prefix, so avatar "x1" is looked up as "avat_x1". Unlike the account, it
    // may stand among others.
    return avatarId && f_.linkedSmartIds.contains(QStringLiteral("avat_") + *avatarId);
}

QString Profile::toString() const
{
    // Shows the stored name, not displayName(), so a mode that relies on its localizedName prints
    // an empty name here.
    const QStringList parts {
        QStringLiteral("id: ") + id_,
        QStringLiteral("allowConcurrency: ") + textFormOf(f_.allowConcurrency),
        QStringLiteral("allowances: ") + f_.allowances.toString(),
        QStringLiteral("blocked: ") + textFormOf(f_.blocked),
        QStringLiteral("linkedSmartIds: ") + textFormOf(f_.linkedSmartIds),
        QStringLiteral("multiplier: ") + textFormOf(f_.multiplier),
        QStringLiteral("name: ") + f_.name,
        QStringLiteral("timeSlots: ") + textFormOf(f_.timeSlots),
        QStringLiteral("illegalMultiplier: ") + textFormOf(f_.illegalMultiplier),
        QStringLiteral("icon: ") + textFormOf(f_.icon),
        QStringLiteral("bgColor: ") + textFormOf(f_.bgColor),
        QStringLiteral("restrictApps: ") + textFormOf(f_.restrictApps),
        QStringLiteral("blockedCategories: ") + textFormOf(f_.blockedCategories),
        QStringLiteral("allowApps: ") + textFormOf(f_.allowApps),
        QStringLiteral("allowedCategories: ") + textFormOf(f_.allowedCategories),
        QStringLiteral("simpleRestrictApps: ") + textFormOf(f_.simpleRestrictApps),
        QStringLiteral("simpleAllowApps: ") + textFormOf(f_.simpleAllowApps),
        QStringLiteral("localizedName: ") + f_.localizedName,
        QStringLiteral("webBlockedDomains: ") + textFormOf(f_.webBlockedDomains),
        QStringLiteral("webAllowedDomains: ") + textFormOf(f_.webAllowedDomains),
        QStringLiteral("webBlockedCategories: ") + textFormOf(f_.webBlockedCategories),
        QStringLiteral("webAllowedCategories: ") + textFormOf(f_.webAllowedCategories),
        QStringLiteral("webManageMode: ") + textForm(f_.webManageMode),
    };
    return QStringLiteral("Profile{") + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

bool streamEquals(const Profile& a, const Profile& b)
{
    // operator== compares the fields alone, so the id and the flag are tested separately. Without
    // the flag, a placeholder and a readable mode with the same id and fields would count as
    // unchanged.
    return a.id() == b.id() && a == b && a.isPlaceholder() == b.isPlaceholder();
}

} // namespace zentavo
