#pragma once

#include "foundation/document_map.h"
#include "model/onboarding_child_entity.h"
#include "model/onboarding_step.h"

#include <QList>
#include <QString>
#include <functional>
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

    // The step a wizard resumes at: the first one whose answers are missing.
    OnboardingStep getInitialStep() const;
    // Names and e-mail present and not empty, and every child named.
    bool isReadyToSubmit() const;

    // Edits: each gives a new record with a new children list; `index` is the child's place.
    // A new child first in the list, with the limits of the child that was first, if any.
    OnboardingEntity addChild() const;
    OnboardingEntity removeChild(qsizetype index) const;
    // The name trimmed.
    OnboardingEntity onChangeChildName(const QString& text, qsizetype index) const;
    // Nothing: unchanged; `notApplicableAge`: the default birth year; else the birth year of
    // a child of that age.
    OnboardingEntity onChangeAge(std::optional<qint64> value, qsizetype index) const;
    // Weekday and weekend alike.
    OnboardingEntity onChangeFreeTimeLimit(qint64 seconds, qsizetype index) const;
    OnboardingEntity onChangeTokenTimeLimit(qint64 seconds, qsizetype index) const;
    // The first template id becomes the template's (empty without one); the others stay.
    OnboardingEntity onChangeActivityTemplate(
        const std::optional<QString>& templateId, qsizetype index) const;

    // The age choice that stands for "N/A".
    static constexpr qint64 notApplicableAge = -1;

    bool operator==(const OnboardingEntity& other) const = default;

private:
    OnboardingEntity withChild(qsizetype index,
        const std::function<OnboardingChildEntity(const OnboardingChildEntity&)>& edit) const;

    std::optional<QString> nickname_;
    std::optional<QString> familyName_;
    std::optional<QString> email_;
    std::optional<bool> detailsCompleted_;
    QList<OnboardingChildEntity> children_;
};

} // namespace zentavo
