#include "model/onboarding_entity.h"

#include "foundation/document_cast.h"
#include "model/record_reading.h"

namespace zentavo {

namespace {
const QString kNickname = QStringLiteral("nickname");
const QString kFamilyName = QStringLiteral("familyName");
const QString onboardingEntityEmail = QStringLiteral("email");
const QString kDetailsCompleted = QStringLiteral("detailsCompleted");
const QString kChildren = QStringLiteral("children");
} // namespace

OnboardingEntity::OnboardingEntity(std::optional<QString> nickname, std::optional<QString> familyName,
    std::optional<QString> email, std::optional<bool> detailsCompleted,
    std::optional<QList<OnboardingChildEntity>> children)
    : nickname_(std::move(nickname))
    , familyName_(std::move(familyName))
    , email_(std::move(email))
    , detailsCompleted_(detailsCompleted)
    , children_(children ? std::move(*children) : QList<OnboardingChildEntity> { OnboardingChildEntity() })
{
}

OnboardingEntity OnboardingEntity::fromJson(const DocumentMap& map)
{
    using RecordReading::optionalOf;
    return OnboardingEntity(optionalOf<QString>(map, kNickname), optionalOf<QString>(map, kFamilyName),
        optionalOf<QString>(map, onboardingEntityEmail), optionalOf<bool>(map, kDetailsCompleted),
        RecordReading::required<QList<OnboardingChildEntity>>(map, kChildren));
}

DocumentMap OnboardingEntity::toJson() const
{
    return DocumentMap {
        { kNickname, toDocumentValue(nickname_) },
        { kFamilyName, toDocumentValue(familyName_) },
        { onboardingEntityEmail, toDocumentValue(email_) },
        { kDetailsCompleted, toDocumentValue(detailsCompleted_) },
        { kChildren, toDocumentValue(children_) },
    };
}

OnboardingEntity OnboardingEntity::copyWith(Changes changes) const
{
    return OnboardingEntity(changes.nickname ? *changes.nickname : nickname_,
        changes.familyName ? *changes.familyName : familyName_, email_,
        changes.detailsCompleted ? *changes.detailsCompleted : detailsCompleted_,
        changes.children ? *changes.children : children_);
}

} // namespace zentavo
