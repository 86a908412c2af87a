/*
 * Keeps the sign-up answers as one value: each editing method returns a new object and leaves this
 * one as it was. Edits to one child pass through withChild, and these, addChild and removeChild
 * all end in copyWith. getInitialStep looks for the first step with an answer still open, while
 * isReadyToSubmit asks for fewer answers.
 */
#include "model/onboarding_entity.h"

#include "foundation/current_time_zone.h"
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

// No list gives one default child, but a given empty list stays empty, so removing the last child
// does not bring a new one in.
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
    // The children are read as required, so the constructor's default child does not stand in for
    // a list absent from the map; the other four values may be absent.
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
    // The email is carried over as it is; none of the edits here changes it.
    return OnboardingEntity(changes.nickname ? *changes.nickname : nickname_,
        changes.familyName ? *changes.familyName : familyName_, email_,
        changes.detailsCompleted ? *changes.detailsCompleted : detailsCompleted_,
        changes.children ? *changes.children : children_);
}

namespace {
bool isBlank(const std::optional<QString>& text)
{
    // Missing and empty count the same; a text of spaces does not count as blank.
    return !text || text->isEmpty();
}
} // namespace

OnboardingStep OnboardingEntity::getInitialStep() const
{
    // Only an explicit false stops here. An optional without a value is not equal to false, so an
    // unset flag goes on to the checks below.
    if (detailsCompleted_ == false)
        return OnboardingStep::INTRO_DETAILS;
    if (isBlank(nickname_) || isBlank(familyName_) || isBlank(email_))
        return OnboardingStep::INTRO_DETAILS;
    if (children_.isEmpty())
        return OnboardingStep::INTRO_KIDS;
    for (const OnboardingChildEntity& child : children_) {
        if (child.name().isEmpty())
            return OnboardingStep::INTRO_KIDS;
    }
    // A second loop, so that names come before activities for the whole family: an unnamed second
    // child leads to INTRO_KIDS even if the first child has no activities.
    for (const OnboardingChildEntity& child : children_) {
        // Only a list without entries counts as open; the empty string that
        // onChangeActivityTemplate puts in for no template counts as an answer.
        if (child.activityTemplateIds().isEmpty())
            return OnboardingStep::ACTIVITIES;
    }
    return OnboardingStep::COMPARABLE_PRODUCTS;
}

bool OnboardingEntity::isReadyToSubmit() const
{
    // Neither detailsCompleted nor the activities are looked at, so this can be true while
    // getInitialStep still gives ACTIVITIES.
    if (isBlank(nickname_) || isBlank(familyName_) || isBlank(email_))
        return false;
    for (const OnboardingChildEntity& child : children_) {
        if (child.name().isEmpty())
            return false;
    }
    return true;
}

OnboardingEntity OnboardingEntity::withChild(
    qsizetype index, const std::function<OnboardingChildEntity(const OnboardingChildEntity&)>& edit) const
{
    QList<OnboardingChildEntity> children = children_;
    // An index outside the list gives an equal copy, and edit is not called.
    if (index < 0 || index >= children.size())
        return copyWith(Changes { .children = children });
    children[index] = edit(children.at(index));
    return copyWith(Changes { .children = children });
}

OnboardingEntity OnboardingEntity::addChild() const
{
    OnboardingChildEntity::Fields fields;
    // The new child takes over the first child's four limits, or the defaults if there is none;
    // name, birth year and activities start from their defaults.
    if (!children_.isEmpty()) {
        const OnboardingChildEntity& first = children_.first();
        fields.weekdayLimit = first.weekdayLimit();
        fields.weekendLimit = first.weekendLimit();
        fields.weekdayTokenLimit = first.weekdayTokenLimit();
        fields.weekendTokenLimit = first.weekendTokenLimit();
    }
    QList<OnboardingChildEntity> children = children_;
    // The new child gets index 0 and the others move up by one, so an index taken before this call
    // points at the wrong child after it. The next addChild copies its limits from this one.
    children.prepend(OnboardingChildEntity(std::move(fields)));
    return copyWith(Changes { .children = children });
}

OnboardingEntity OnboardingEntity::removeChild(qsizetype index) const
{
    QList<OnboardingChildEntity> children = children_;
    // An index outside the list removes nothing.
    if (index >= 0 && index < children.size())
        children.removeAt(index);
    return copyWith(Changes { .children = children });
}

OnboardingEntity OnboardingEntity::onChangeChildName(const QString& text, qsizetype index) const
{
    // A name of spaces only becomes empty, and so counts as not given in getInitialStep and
    // isReadyToSubmit.
    const QString name = text.trimmed();
    return withChild(index, [&name](const OnboardingChildEntity& child) {
        return child.copyWith(OnboardingChildEntity::Changes { .name = name });
    });
}

OnboardingEntity OnboardingEntity::onChangeAge(std::optional<qint64> value, qsizetype index) const
{
    // The value is an age in years while the child keeps a birth year: 8 in 2025 is stored as
    // 2017. No value means no change.
    if (!value)
        return *this;
    // An empty new birth year stands for the default one.
    const std::optional<qint64> birthYear = *value == notApplicableAge
        ? std::nullopt
        : std::optional<qint64>(CurrentTimeZone::deviceNow().date().year() - *value);
    // birthYear fills the outer level of the age change even when it is empty itself, so copyWith
    // sees a reset to the default and not an age left out.
    return withChild(index, [birthYear](const OnboardingChildEntity& child) {
        return child.copyWith(OnboardingChildEntity::Changes { .age = birthYear });
    });
}

OnboardingEntity OnboardingEntity::onChangeFreeTimeLimit(qint64 seconds, qsizetype index) const
{
    // One number replaces both limits, so a difference such as the default 3600 and 7200 is lost.
    // The sum with the token time is not checked here but in the child's errorMessage.
    return withChild(index, [seconds](const OnboardingChildEntity& child) {
        return child.copyWith(
            OnboardingChildEntity::Changes { .weekdayLimit = seconds, .weekendLimit = seconds });
    });
}

OnboardingEntity OnboardingEntity::onChangeTokenTimeLimit(qint64 seconds, qsizetype index) const
{
    // Both token limits get the same number; the free time stays as it was.
    return withChild(index, [seconds](const OnboardingChildEntity& child) {
        return child.copyWith(
            OnboardingChildEntity::Changes { .weekdayTokenLimit = seconds, .weekendTokenLimit = seconds });
    });
}

OnboardingEntity OnboardingEntity::onChangeActivityTemplate(
    const std::optional<QString>& templateId, qsizetype index) const
{
    return withChild(index, [&templateId](const OnboardingChildEntity& child) {
        QStringList ids = child.activityTemplateIds();
        // The list needs a first entry before ids[0] can be written.
        if (ids.isEmpty())
            ids.append(QString());
        // Only the first place changes. If the new id also stands further down, the child's
        // constructor drops the later one: "a", "b" with "b" chosen ends as "b" alone.
        ids[0] = templateId.value_or(QString());
        return child.copyWith(OnboardingChildEntity::Changes { .activityTemplateIds = ids });
    });
}

} // namespace zentavo
