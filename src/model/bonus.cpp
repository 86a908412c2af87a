/*
 * Holds a bonus as plain fields, reads and writes them as a document map, and derives the texts
 * shown for it. A Bonus is changed by copying: copyWith fills a new Fields and leaves the original
 * alone. Names and descriptions exist twice, as the family's own text and as a localised default,
 * and OwnText settles both what is stored and what is displayed. The token and gem amounts share
 * one formatter, which works with or without an activity.
 */
#include "model/bonus.h"

#include "foundation/text_form.h"
#include "model/activity.h"
#include "model/friendly_token_gems.h"
#include "model/own_text.h"
#include "model/record_reading.h"

namespace zentavo {

namespace {
// The member pointer picks which half of the reward is used, so tokens and gems share one rule.
// With an activity, 50 percent of a reward of 30 gives 15, shown with a plus.
QString amountText(qint64 percent, const Activity* activity, double (ActivityReward::*amount)() const)
{
    if (!activity)
        return QStringLiteral("x") + QString::number(percent) + QLatin1Char('%');
    // An activity without a reward counts as 0, so its amount is 0 and gets no plus sign.
    const double base = activity->reward() ? ((*activity->reward()).*amount)() : 0.0;
    // Dividing by 100.0 keeps the fraction: 25 percent of 5 is 1.25, where whole-number division
    // would give 0.
    const double value = static_cast<double>(percent) / 100.0 * base;
    return (value > 0 ? QStringLiteral("+") : QString()) + FriendlyTokenGems::toFriendlyPoints(value);
}
} // namespace

Bonus::Bonus(std::optional<QString> id, Fields fields)
    : id_(std::move(id))
    , f_(std::move(fields))
{
}

Bonus Bonus::fromDocumentSnapshot(const QString& documentId, const DocumentMap& data)
{
    using RecordReading::optionalOf;
    // The fallbacks repeat the initial values in Fields, so a document without any of these keys
    // reads as a default bonus; change both together. Errors from the readers are not caught here
    // and reach the caller.
    Fields f;
    f.automatic = optionalOf<bool>(data, QStringLiteral("automatic")).value_or(true);
    f.description = optionalOf<QString>(data, QStringLiteral("description")).value_or(QString());
    f.duration = optionalOf<qint64>(data, QStringLiteral("duration")).value_or(0);
    f.hidden = optionalOf<bool>(data, QStringLiteral("hidden")).value_or(false);
    f.multiplierGems = optionalOf<qint64>(data, QStringLiteral("multiplierGems")).value_or(0);
    f.multiplierTokens = optionalOf<qint64>(data, QStringLiteral("multiplierTokens")).value_or(0);
    f.name = optionalOf<QString>(data, QStringLiteral("name")).value_or(QString());
    f.startAt = optionalOf<Timestamp>(data, QStringLiteral("startAt"));
    f.img = optionalOf<QString>(data, QStringLiteral("img"));
    f.localizedName = optionalOf<QString>(data, QStringLiteral("localizedName")).value_or(QString());
    f.localizedDescription
        = optionalOf<QString>(data, QStringLiteral("localizedDescription")).value_or(QString());
    return Bonus(documentId, std::move(f));
}

// The keys must stay the same as in fromDocumentSnapshot. The id is not among them, since reading
// takes it from the document's own id.
DocumentMap Bonus::forRequest() const
{
    return DocumentMap {
        { QStringLiteral("automatic"), f_.automatic },
        { QStringLiteral("description"), f_.description },
        { QStringLiteral("duration"), f_.duration },
        { QStringLiteral("hidden"), f_.hidden },
        { QStringLiteral("multiplierGems"), f_.multiplierGems },
        { QStringLiteral("multiplierTokens"), f_.multiplierTokens },
        { QStringLiteral("name"), f_.name },
        { QStringLiteral("startAt"), toDocumentValue(f_.startAt) },
        { QStringLiteral("img"), toDocumentValue(f_.img) },
        { QStringLiteral("localizedName"), f_.localizedName },
        { QStringLiteral("localizedDescription"), f_.localizedDescription },
    };
}

Bonus Bonus::copyWith(Changes c) const
{
    Fields f = f_;
    if (c.automatic)
        f.automatic = *c.automatic;
    if (c.duration)
        f.duration = *c.duration;
    if (c.hidden)
        f.hidden = *c.hidden;
    if (c.multiplierGems)
        f.multiplierGems = *c.multiplierGems;
    if (c.multiplierTokens)
        f.multiplierTokens = *c.multiplierTokens;
    // The change is an optional within an optional: an empty outer one keeps the date, while a set
    // outer one with an empty inner one clears it.
    if (c.startAt)
        f.startAt = *c.startAt;
    // An unset function keeps the picture; a function that returns an empty optional clears it.
    if (c.img)
        f.img = c.img();
    if (c.localizedName)
        f.localizedName = *c.localizedName;
    if (c.localizedDescription)
        f.localizedDescription = *c.localizedDescription;
    // The own texts come last because they are settled against the localised texts already updated
    // in f. Done earlier, they would be compared with the old defaults.
    f.name = OwnText::stored(c.name, f_.name, f.localizedName);
    f.description = OwnText::stored(c.description, f_.description, f.localizedDescription);
    return Bonus(id_, std::move(f));
}

QString Bonus::displayName() const
{
    return OwnText::display(f_.name, f_.localizedName);
}

QString Bonus::displayDescription() const
{
    return OwnText::display(f_.description, f_.localizedDescription);
}

QString Bonus::tokensAsString(const Activity* activity) const
{
    return amountText(f_.multiplierTokens, activity, &ActivityReward::tokens);
}

QString Bonus::gemsAsString(const Activity* activity) const
{
    return amountText(f_.multiplierGems, activity, &ActivityReward::gems);
}

QString Bonus::toString() const
{
    const QStringList parts {
        QStringLiteral("id: ") + textFormOf(id_),
        QStringLiteral("automatic: ") + textFormOf(f_.automatic),
        QStringLiteral("description: ") + f_.description,
        QStringLiteral("duration: ") + QString::number(f_.duration),
        QStringLiteral("hidden: ") + textFormOf(f_.hidden),
        QStringLiteral("multiplierGems: ") + QString::number(f_.multiplierGems),
        QStringLiteral("multiplierTokens: ") + QString::number(f_.multiplierTokens),
        QStringLiteral("name: ") + f_.name,
        QStringLiteral("startAt: ") + textFormOf(f_.startAt),
        QStringLiteral("img: ") + textFormOf(f_.img),
        QStringLiteral("localizedName: ") + f_.localizedName,
        QStringLiteral("localizedDescription: ") + f_.localizedDescription,
    };
    return QStringLiteral("Bonus{") + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

} // namespace zentavo
