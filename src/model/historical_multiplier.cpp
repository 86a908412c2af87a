#include "model/historical_multiplier.h"

#include "foundation/loc_key.h"
#include "foundation/parsing_utils.h"
#include "foundation/string_extensions.h"
#include "foundation/text_form.h"
#include "foundation/type_error.h"
#include "model/record_reading.h"

#include <cmath>

namespace zentavo {

namespace {
const QString historicalMultiplierStartTime = QStringLiteral("startTime");
const QString kMultiplier = QStringLiteral("multiplier");
const QString historicalMultiplierNote = QStringLiteral("note");
const QString kCreatedAt = QStringLiteral("createdAt");
} // namespace

HistoricalMultiplier::HistoricalMultiplier(
    qint64 startTime, double multiplier, QString note, Timestamp createdAt)
    : startTime_(startTime)
    , multiplier_(multiplier)
    , note_(std::move(note))
    , createdAt_(createdAt)
{
}

std::optional<HistoricalMultiplier> HistoricalMultiplier::fromDocumentSnapshot(const DocumentMap& map)
{
    using RecordReading::required;
    try {
        const DocumentValue* stored = map.find(kMultiplier);
        const auto multiplier
            = ParsingUtils::tryParseNumber(stored ? stored->toString() : QStringLiteral("null"));
        if (!multiplier)
            throw TypeError(QStringLiteral("Expected a number in \"multiplier\""));
        return HistoricalMultiplier(required<qint64>(map, historicalMultiplierStartTime), *multiplier,
            required<QString>(map, historicalMultiplierNote), required<Timestamp>(map, kCreatedAt));
    } catch (const std::exception& error) {
        RecordReading::logReadError(QStringLiteral("HistoricalMultiplier"), error);
        return std::nullopt;
    }
}

DocumentMap HistoricalMultiplier::forRequest() const
{
    return DocumentMap { { historicalMultiplierStartTime, startTime_ }, { kMultiplier, multiplier_ },
        { historicalMultiplierNote, note_ }, { kCreatedAt, createdAt_ } };
}

HistoricalMultiplier HistoricalMultiplier::copyWith(Changes changes) const
{
    return HistoricalMultiplier(changes.startTime.value_or(startTime_),
        changes.multiplier.value_or(multiplier_), changes.note.value_or(note_),
        changes.createdAt.value_or(createdAt_));
}

QString HistoricalMultiplier::getTextMultiplier() const
{
    const QString page = QStringLiteral("multiplier_field");
    if (multiplier_ == 0)
        return LocKey(page, QStringLiteral("mult_0")).text();
    if (multiplier_ == 1)
        return LocKey(page, QStringLiteral("mult_1")).text();
    if (multiplier_ > 1) {
        const QString shortest = multiplier_ == std::floor(multiplier_) ? QString::number(qint64(multiplier_))
                                                                        : textFormOf(multiplier_);
        return StringExtensions::inject(LocKey(page, QStringLiteral("mult_x_time")).text(), shortest);
    }
    const qint64 percent = qint64(std::round((1 - multiplier_) * 100));
    return StringExtensions::inject(LocKey(page, QStringLiteral("mult_x_off")).text(), percent);
}

QString HistoricalMultiplier::toString() const
{
    return QStringLiteral("HistoricalMultiplier{startTime: %1, multiplier: %2, note: %3, createdAt: %4}")
        .arg(QString::number(startTime_), textFormOf(multiplier_), note_, createdAt_.toString());
}

bool HistoricalMultiplier::operator==(const HistoricalMultiplier& other) const
{
    return multiplier_ == other.multiplier_ && note_ == other.note_;
}

} // namespace zentavo
