/*
 * Decides whether a cell value passes a column's filter values and which of two values sorts
 * first. Both entry points branch on the kind of value and hand over to small helpers; what no
 * branch claims is compared by its text form. The order of the branches matters, since missing
 * values and lists must be dealt with before the scalar kinds. Nothing here keeps state.
 */
#include "widgets/table/table_value_compare.h"

#include "foundation/custom_date_range.h"

#include <cmath>
#include <limits>

namespace zentavo::TableValueCompare {

namespace {

// Needs only operator<. When neither side is smaller the result is 0, which is also what a NaN
// gives against any number.
template <class A> int threeWay(const A& a, const A& b)
{
    if (a < b)
        return -1;
    if (b < a)
        return 1;
    return 0;
}

// By the text forms, code unit by code unit.
int textOrder(const CellValue& x, const CellValue& y)
{
    // QString::compare may return any integer; comparing it with 0 reduces it to -1, 0 or 1.
    return threeWay(x.toString().compare(y.toString(), Qt::CaseSensitive), 0);
}

bool inDuration(const CellValue& value, const CustomDuration& bounds)
{
    const qint64 ms = value.duration().count();
    return bounds.minAsDuration().count() <= ms && ms <= bounds.maxAsDuration().count();
}

bool inRange(const CellValue& value, const CustomDateRange& range)
{
    const qint64 start = range.startDate() ? range.startDate()->toMillisecondsSinceEpoch() : 0;
    const qint64 end = range.endDate() ? range.endDate()->toMillisecondsSinceEpoch() : 0;
    const qint64 ms = value.instantMs();
    return start <= ms && ms <= end;
}

bool equalsOne(const CellValue& value, const QList<FilterValue>& filterValues)
{
    for (const FilterValue& filter : filterValues) {
        // Filter values that hold no cell are skipped, so a list of only such values matches
        // nothing.
        if (filter.isCell() && filter.cell() == value)
            return true;
    }
    return false;
}

bool textEqualsOne(const CellValue& value, const QList<FilterValue>& filterValues)
{
    const QString text = value.toString();
    for (const FilterValue& filter : filterValues) {
        if (filter.toString() == text)
            return true;
    }
    return false;
}

bool listHasInstants(const CellValue& value)
{
    if (!value.isList())
        return false;
    for (const CellValue& element : value.list()) {
        if (element.isInstant())
            return true;
    }
    return false;
}

// Whole minutes since the epoch (milliseconds ÷ 1000, then ÷ 60, truncated).
qint64 wholeMinutes(const CellValue& value)
{
    // 60000 and 119999 both give 1, so instants within one minute sort as equal. Division
    // truncates towards zero: -59999 gives 0.
    return value.instantMs() / 1000 / 60;
}

double meanMinutes(const CellValue& list)
{
    // Infinity sorts after every finite mean. A list without a single instant gets it too, and two
    // such lists tie.
    if (list.list().empty())
        return std::numeric_limits<double>::infinity();
    double sum = 0;
    int count = 0;
    for (const CellValue& element : list.list()) {
        // Other elements count neither in the sum nor in the divisor: minutes 10 and 20 with a
        // text between them give 15.
        if (!element.isInstant())
            continue;
        sum += static_cast<double>(wholeMinutes(element));
        ++count;
    }
    return count == 0 ? std::numeric_limits<double>::infinity() : sum / count;
}

int naturalOrder(const CellValue& x, const CellValue& y)
{
    const auto& a = x.storage();
    const auto& b = y.storage();
    const auto number = [](const CellValue::Storage& s) -> std::optional<double> {
        if (const auto* i = std::get_if<qint64>(&s))
            return static_cast<double>(*i);
        if (const auto* d = std::get_if<double>(&s))
            return *d;
        return std::nullopt;
    };
    // Whole numbers are compared as integers first, because a double cannot tell all of them apart
    // beyond 2^53.
    if (const auto* i = std::get_if<qint64>(&a); i && std::holds_alternative<qint64>(b))
        return threeWay(*i, std::get<qint64>(b));
    // Reached when at least one side is a double: 2 against 2.5 compares as 2.0 against 2.5 and
    // gives -1.
    if (const auto na = number(a), nb = number(b); na && nb)
        return threeWay(*na, *nb);
    if (x.isDuration() && y.isDuration())
        return threeWay(x.duration().count(), y.duration().count());
    return textOrder(x, y);
}

} // namespace

bool filterCompareValues(const CellValue& value, const QList<FilterValue>& filterValues)
{
    if (value.isNone() || filterValues.isEmpty())
        return false;
    // Bounds for durations and instants come from this value alone; further filter values matter
    // only for the equality checks.
    const FilterValue& first = filterValues.first();
    if (value.isList()) {
        for (const CellValue& element : value.list()) {
            if (element.isDuration()) {
                // The kind is checked for each element, so in a mixed list a duration is held
                // against bounds while its neighbour is matched by equality.
                if (first.isDuration() && inDuration(element, first.duration()))
                    return true;
            } else if (element.isInstant()) {
                if (first.isDateRange() && inRange(element, first.dateRange()))
                    return true;
            } else if (equalsOne(element, filterValues)) {
                return true;
            }
        }
        return false;
    }
    if (value.isDuration())
        return first.isDuration() && inDuration(value, first.duration());
    if (value.isInstant())
        return first.isDateRange() && inRange(value, first.dateRange());
    if (value.isEnum())
        return equalsOne(value, filterValues);
    return textEqualsOne(value, filterValues);
}

int sortCompareValues(const CellValue& x, const CellValue& y)
{
    // Two whole numbers, the commonest sort key, skip the kind checks below.
    if (const auto* a = std::get_if<qint64>(&x.storage())) {
        if (const auto* b = std::get_if<qint64>(&y.storage()))
            return threeWay(*a, *b);
    }
    // false sorts before true, so a missing x gives 1 and a missing y gives -1; two missing values
    // tie. Later branches can rely on both values being present.
    if (x.isNone() || y.isNone())
        return threeWay(x.isNone(), y.isNone());
    if (x.isList()) {
        if (listHasInstants(x) || listHasInstants(y)) {
            const double a = meanMinutes(x);
            const double b = y.isList() ? meanMinutes(y) : std::numeric_limits<double>::infinity();
            return threeWay(a, b);
        }
        return textOrder(x, y);
    }
    // As texts, "false" comes before "true".
    if (x.isFlag())
        return textOrder(x, y);
    if (x.isEnum() && y.isEnum())
        return threeWay(x.enumValue().index, y.enumValue().index);
    if (x.isInstant() && y.isInstant())
        return threeWay(wholeMinutes(x), wholeMinutes(y));
    return naturalOrder(x, y);
}

} // namespace zentavo::TableValueCompare
