#pragma once

#include "foundation/document_map.h"
#include "model/onboarding_child_entity.h"

#include <QList>
#include <QString>
#include <optional>

namespace zentavo {

// A new family's sign-up answers, kept from the first sign-in of the account until the
// backend has applied them: the parent's names and e-mail, whether the details step was
// accepted, and the children, newest first. The same document form is what the backend's
// onboarding function receives.
class OnboardingEntity {
public:
    struct Changes {
        std::optional<std::optional<QString>> nickname {};
        std::optional<std::optional<QString>> familyName {};
        std::optional<std::optional<bool>> detailsCompleted {};
        std::optional<QList<OnboardingChildEntity>> children {};
    };

    // Without children: one new child with every default.
    OnboardingEntity(std::optional<QString> nickname, std::optional<QString> familyName,
        std::optional<QString> email, std::optional<bool> detailsCompleted,
        std::optional<QList<OnboardingChildEntity>> children = std::nullopt);

    // TypeError on a value of the wrong type, a missing "children" list or an unreadable child.
    static OnboardingEntity fromJson(const DocumentMap& map);
    // "nickname", "familyName", "email", "detailsCompleted" (each text/flag or null) and
    // "children", in this order.
    DocumentMap toJson() const;

    // Keeps the e-mail.
    OnboardingEntity copyWith(Changes changes) const;

    const std::optional<QString>& nickname() const { return nickname_; }
    const std::optional<QString>& familyName() const { return familyName_; }
    const std::optional<QString>& email() const { return email_; }
    const std::optional<bool>& detailsCompleted() const { return detailsCompleted_; }
    const QList<OnboardingChildEntity>& children() const { return children_; }

    bool operator==(const OnboardingEntity& other) const = default;

private:
    std::optional<QString> nickname_;
    std::optional<QString> familyName_;
    std::optional<QString> email_;
    std::optional<bool> detailsCompleted_;
    QList<OnboardingChildEntity> children_;
};

} // namespace zentavo
