#include "model/unlocked_goal.h"

#include "foundation/text_form.h"
#include "model/goal.h"
#include "model/record_reading.h"

namespace zentavo {

UnlockedGoal::UnlockedGoal(QString id, Fields fields)
    : id_(std::move(id))
    , f_(std::move(fields))
{
}

UnlockedGoal UnlockedGoal::fromDocumentSnapshot(
    const QString& documentId, const DocumentMap& data, const Timestamp& now)
{
    using RecordReading::optionalOf;
    const auto text = [&](const char* key) {
        return optionalOf<QString>(data, QString::fromLatin1(key)).value_or(QString());
    };
    Fields f;
    f.name = text("name");
    f.description = text("description");
    f.avatarId = text("avatarId");
    f.cost = Goal::readCount(data, QStringLiteral("cost"));
    f.img = optionalOf<QString>(data, QStringLiteral("img"));
    f.goalId = text("goalId");
    f.transactionId = text("transactionId");
    const auto status = optionalOf<QString>(data, QStringLiteral("status"));
    f.status = (status ? UnlockedGoalStatusParser::toUnlockedGoalStatus(*status) : std::nullopt)
                   .value_or(UnlockedGoalStatus::waiting_approval);
    f.createdAt = optionalOf<Timestamp>(data, QStringLiteral("createdAt")).value_or(now);
    f.updatedAt = optionalOf<Timestamp>(data, QStringLiteral("updatedAt")).value_or(now);
    f.approvedAt = optionalOf<Timestamp>(data, QStringLiteral("approvedAt"));
    f.receivedAt = optionalOf<Timestamp>(data, QStringLiteral("receivedAt"));
    f.rejectedAt = optionalOf<Timestamp>(data, QStringLiteral("rejectedAt"));
    return UnlockedGoal(documentId, std::move(f));
}

UnlockedGoal UnlockedGoal::fromGoal(const Goal& goal, const QString& avatarId, const QString& id,
    const Timestamp& timestamp, const QString& transactionId)
{
    return UnlockedGoal(id,
        Fields { .name = goal.displayName(),
            .description = goal.displayDescription(),
            .avatarId = avatarId,
            .cost = goal.cost(),
            .img = goal.fields().img,
            .goalId = goal.id().value_or(QString()),
            .transactionId = transactionId,
            .createdAt = timestamp,
            .updatedAt = timestamp });
}

DocumentMap UnlockedGoal::forRequest() const
{
    return DocumentMap {
        { QStringLiteral("name"), f_.name },
        { QStringLiteral("description"), f_.description },
        { QStringLiteral("avatarId"), f_.avatarId },
        { QStringLiteral("cost"), f_.cost },
        { QStringLiteral("img"), toDocumentValue(f_.img) },
        { QStringLiteral("goalId"), f_.goalId },
        { QStringLiteral("transactionId"), f_.transactionId },
        { QStringLiteral("status"), valueName(f_.status) },
        { QStringLiteral("createdAt"), f_.createdAt },
        { QStringLiteral("updatedAt"), f_.updatedAt },
        { QStringLiteral("approvedAt"), toDocumentValue(f_.approvedAt) },
        { QStringLiteral("receivedAt"), toDocumentValue(f_.receivedAt) },
        { QStringLiteral("rejectedAt"), toDocumentValue(f_.rejectedAt) },
    };
}

UnlockedGoal UnlockedGoal::copyWith(Changes c) const
{
    Fields f = f_;
    f.name = c.name.value_or(f.name);
    f.description = c.description.value_or(f.description);
    f.avatarId = c.avatarId.value_or(f.avatarId);
    f.cost = c.cost.value_or(f.cost);
    f.img = c.img.value_or(f.img);
    f.goalId = c.goalId.value_or(f.goalId);
    f.transactionId = c.transactionId.value_or(f.transactionId);
    f.status = c.status.value_or(f.status);
    f.createdAt = c.createdAt.value_or(f.createdAt);
    f.updatedAt = c.updatedAt.value_or(f.updatedAt);
    f.approvedAt = c.approvedAt.value_or(f.approvedAt);
    f.receivedAt = c.receivedAt.value_or(f.receivedAt);
    f.rejectedAt = c.rejectedAt.value_or(f.rejectedAt);
    return UnlockedGoal(id_, std::move(f));
}

QString UnlockedGoal::toString() const
{
    const QStringList parts {
        QStringLiteral("id: ") + id_,
        QStringLiteral("name: ") + f_.name,
        QStringLiteral("description: ") + f_.description,
        QStringLiteral("avatarId: ") + f_.avatarId,
        QStringLiteral("cost: ") + QString::number(f_.cost),
        QStringLiteral("img: ") + textFormOf(f_.img),
        QStringLiteral("goalId: ") + f_.goalId,
        QStringLiteral("transactionId: ") + f_.transactionId,
        QStringLiteral("status: ") + textForm(f_.status),
        QStringLiteral("createdAt: ") + f_.createdAt.toString(),
        QStringLiteral("updatedAt: ") + f_.updatedAt.toString(),
        QStringLiteral("approvedAt: ") + textFormOf(f_.approvedAt),
        QStringLiteral("receivedAt: ") + textFormOf(f_.receivedAt),
        QStringLiteral("rejectedAt: ") + textFormOf(f_.rejectedAt),
    };
    return QStringLiteral("UnlockedGoal{") + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

} // namespace zentavo
