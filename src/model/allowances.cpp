/*
 * Keeps one Day per weekday in an array ordered Monday to Sunday. Reading, writing, copying and
 * printing walk that array by index, so position i must mean the same weekday in the constructor,
 * in dayKeys() and in the replacements of copyWith. A reordering in one place has to be made in
 * the others.
 */
#include "model/allowances.h"

#include "foundation/document_cast.h"

#include <QHashFunctions>
#include <QStringList>

namespace zentavo {

namespace {
const std::array<QString, 7>& dayKeys()
{
    static const std::array<QString, 7> keys { QStringLiteral("mon"), QStringLiteral("tue"),
        QStringLiteral("wed"), QStringLiteral("thu"), QStringLiteral("fri"), QStringLiteral("sat"),
        QStringLiteral("sun") };
    return keys;
}
} // namespace

Allowances::Allowances(Day mon, Day tue, Day wed, Day thu, Day fri, Day sat, Day sun)
    : days_ { mon, tue, wed, thu, fri, sat, sun }
{
}

const Day& Allowances::get(const QDateTime& dateTime) const
{
    // Qt numbers the weekdays 1 (Monday) to 7 (Sunday).
    const int weekday = dateTime.date().dayOfWeek();
    // An invalid date has weekday 0; the clamp turns that into 1, so it gets Monday's entry
    // instead of an out-of-range index. Sunday, 7, gives index 6.
    return days_.at(static_cast<std::size_t>(qBound(1, weekday, 7) - 1));
}

Allowances Allowances::getInstance(UserType type)
{
    if (type == UserType::ACCOUNT_MANAGER) {
        const Day day(82800, 82800, 1800);
        return Allowances(day, day, day, day, day, day, day);
    }
    // Every user type other than ACCOUNT_MANAGER gets this split of five equal workdays and two
    // equal weekend days.
    const Day workday(3600, 18000, 1800);
    const Day weekend(7200, 25200, 1800);
    return Allowances(workday, workday, workday, workday, workday, weekend, weekend);
}

Allowances Allowances::fromJson(const DocumentMap& map)
{
    Allowances result;
    for (std::size_t i = 0; i < 7; ++i) {
        const QString& key = dayKeys()[i];
        result.days_[i] = Day::fromJson(fromDocumentValue<DocumentMap>(map.find(key), key));
    }
    return result;
}

DocumentMap Allowances::forRequest() const
{
    DocumentMap map;
    for (std::size_t i = 0; i < 7; ++i)
        map.insert(dayKeys()[i], days_[i].forRequest());
    return map;
}

Allowances Allowances::copyWith(Changes changes) const
{
    Allowances result = *this;
    // The pointers lead into the by-value parameter, which lives for the whole call. In the loop
    // the first * reaches the optional and the second the Day in it; a day without a replacement
    // keeps its present value.
    const std::array<std::optional<Day>*, 7> replacements { &changes.mon, &changes.tue, &changes.wed,
        &changes.thu, &changes.fri, &changes.sat, &changes.sun };
    for (std::size_t i = 0; i < 7; ++i) {
        if (*replacements[i])
            result.days_[i] = **replacements[i];
    }
    return result;
}

QString Allowances::toString() const
{
    QStringList parts;
    for (std::size_t i = 0; i < 7; ++i)
        parts.append(dayKeys()[i] + QStringLiteral(": ") + days_[i].toString());
    return QStringLiteral("Allowances{") + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

size_t qHash(const Allowances& allowances, size_t seed)
{
    return qHashMulti(seed, allowances.mon(), allowances.tue(), allowances.wed(), allowances.thu(),
        allowances.fri(), allowances.sat(), allowances.sun());
}

} // namespace zentavo
