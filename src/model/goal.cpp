#include "model/goal.h"

#include "foundation/argument_error.h"
#include "foundation/text_form.h"
#include "model/own_text.h"
#include "model/record_reading.h"

namespace zentavo {

qint64 Goal::readCount(const DocumentMap& data, const QString& key)
{
    const DocumentValue* value = data.find(key);
    return value && value->isInteger() && value->toInteger() >= 0 ? value->toInteger() : 0;
}

Goal::Goal(std::optional<QString> id, Fields fields)
    : id_(std::move(id))
    , f_(std::move(fields))
{
}

Goal Goal::fromDocumentSnapshot(const QString& documentId, const DocumentMap& data)
{
    using RecordReading::optionalOf;
    Fields f;
    f.name = optionalOf<QString>(data, QStringLiteral("name")).value_or(QString());
    f.description = optionalOf<QString>(data, QStringLiteral("description")).value_or(QString());
    f.linkedAvatars = optionalOf<QStringList>(data, QStringLiteral("linkedAvatars")).value_or(QStringList());
    f.cost = readCount(data, QStringLiteral("cost"));
    f.maxRedemptions = readCount(data, QStringLiteral("maxRedemptions"));
    f.img = optionalOf<QString>(data, QStringLiteral("img"));
    f.localizedName = optionalOf<QString>(data, QStringLiteral("localizedName")).value_or(QString());
    f.localizedDescription
        = optionalOf<QString>(data, QStringLiteral("localizedDescription")).value_or(QString());
    return Goal(documentId, std::move(f));
}

DocumentMap Goal::forRequest() const
{
    return DocumentMap {
        { QStringLiteral("name"), f_.name },
        { QStringLiteral("description"), f_.description },
        { QStringLiteral("linkedAvatars"), toDocumentValue(f_.linkedAvatars) },
        { QStringLiteral("cost"), f_.cost },
        { QStringLiteral("maxRedemptions"), f_.maxRedemptions },
        { QStringLiteral("img"), toDocumentValue(f_.img) },
        { QStringLiteral("localizedName"), f_.localizedName },
        { QStringLiteral("localizedDescription"), f_.localizedDescription },
    };
}

Goal Goal::copyWith(Changes c) const
{
    Fields f = f_;
    if (c.cost)
        f.cost = *c.cost;
    if (c.maxRedemptions)
        f.maxRedemptions = *c.maxRedemptions;
    if (f.cost < 0)
        throw ArgumentError(QStringLiteral("cost"), QStringLiteral("cost must be non-negative"));
    if (f.maxRedemptions < 0)
        throw ArgumentError(
            QStringLiteral("maxRedemptions"), QStringLiteral("maxRedemptions must be non-negative"));
    if (c.linkedAvatars)
        f.linkedAvatars = *c.linkedAvatars;
    if (c.img)
        f.img = c.img();
    if (c.localizedName)
        f.localizedName = *c.localizedName;
    if (c.localizedDescription)
        f.localizedDescription = *c.localizedDescription;
    f.name = OwnText::stored(c.name, f_.name, f.localizedName);
    f.description = OwnText::stored(c.description, f_.description, f.localizedDescription);
    return Goal(id_, std::move(f));
}

QString Goal::displayName() const
{
    return OwnText::display(f_.name, f_.localizedName);
}

QString Goal::displayDescription() const
{
    return OwnText::display(f_.description, f_.localizedDescription);
}

QString Goal::toString() const
{
    const QStringList parts {
        QStringLiteral("id: ") + textFormOf(id_),
        QStringLiteral("name: ") + f_.name,
        QStringLiteral("description: ") + f_.description,
        QStringLiteral("linkedAvatars: ") + textFormOf(f_.linkedAvatars),
        QStringLiteral("cost: ") + QString::number(f_.cost),
        QStringLiteral("maxRedemptions: ") + QString::number(f_.maxRedemptions),
        QStringLiteral("img: ") + textFormOf(f_.img),
        QStringLiteral("localizedName: ") + f_.localizedName,
        QStringLiteral("localizedDescription: ") + f_.localizedDescription,
    };
    return QStringLiteral("Goal{") + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

} // namespace zentavo
