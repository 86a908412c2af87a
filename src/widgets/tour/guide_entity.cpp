/*
 * Builds tour steps as plain values; two steps are equal only when all five fields are, which is
 * what the tour lookup relies on.
 */
#include "widgets/tour/guide_entity.h"

namespace zentavo {

GuideEntity::GuideEntity(QString key, int stepNumber, int stepCount, bool hasPrevious, GuideAction action)
    : key_(std::move(key))
    , stepNumber_(stepNumber)
    , stepCount_(stepCount)
    , hasPrevious_(hasPrevious)
    , action_(action)
{
}

GuideEntity GuideEntity::doAction(QString key)
{
    // Takes no number, so the shown steps around it count on without a gap.
    return GuideEntity(std::move(key), 0, 0, true, GuideAction::doAction);
}

QString GuideEntity::toString() const
{
    return QStringLiteral("GuideEntity(key: %1, stepNumber: %2, stepCount: %3, hasPrevious: %4, action: %5)")
        .arg(key_)
        .arg(stepNumber_)
        .arg(stepCount_)
        .arg(hasPrevious_ ? QStringLiteral("true") : QStringLiteral("false"), textForm(action_));
}

} // namespace zentavo
