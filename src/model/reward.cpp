#include "model/reward.h"

#include "foundation/text_form.h"
#include "model/own_text.h"
#include "model/record_reading.h"

namespace zentavo {

Reward::Reward(std::optional<QString> id, qint64 gems, QString name, qint64 tokens, QString localizedName)
    : id_(std::move(id))
    , gems_(gems)
    , name_(std::move(name))
    , tokens_(tokens)
    , localizedName_(std::move(localizedName))
{
}

Reward Reward::fromDocumentSnapshot(const QString& documentId, const DocumentMap& data)
{
    using RecordReading::required;
    return Reward(documentId, required<qint64>(data, QStringLiteral("gems")),
        required<QString>(data, QStringLiteral("name")), required<qint64>(data, QStringLiteral("tokens")),
        RecordReading::optionalOf<QString>(data, QStringLiteral("localizedName")).value_or(QString()));
}

DocumentMap Reward::forRequest() const
{
    return DocumentMap { { QStringLiteral("gems"), gems_ }, { QStringLiteral("name"), name_ },
        { QStringLiteral("tokens"), tokens_ }, { QStringLiteral("localizedName"), localizedName_ } };
}

Reward Reward::copyWith(Changes c) const
{
    const QString localized = c.localizedName.value_or(localizedName_);
    return Reward(c.id.value_or(id_), c.gems.value_or(gems_), OwnText::stored(c.name, name_, localized),
        c.tokens.value_or(tokens_), localized);
}

QString Reward::displayName() const
{
    return OwnText::display(name_, localizedName_);
}

QString Reward::toString() const
{
    return QStringLiteral("Reward{id: ") + textFormOf(id_) + QStringLiteral(", gems: ")
        + QString::number(gems_) + QStringLiteral(", name: ") + name_ + QStringLiteral(", tokens: ")
        + QString::number(tokens_) + QStringLiteral(", localizedName: ") + localizedName_ + QLatin1Char('}');
}

bool streamEquals(const Reward& a, const Reward& b)
{
    return a.id() == b.id() && a.gems() == b.gems() && a.name() == b.name() && a.tokens() == b.tokens()
        && a.localizedName() == b.localizedName();
}

} // namespace zentavo
