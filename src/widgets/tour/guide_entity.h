#pragma once

#include "widgets/tour/guide_action.h"

#include <QString>

namespace zentavo {

// One step of a guided tour. Its key names the target element and is the stem of its texts
// ("<key>_title", "<key>_description" on page "page_guide").
class GuideEntity {
public:
    GuideEntity(QString key, int stepNumber, int stepCount, bool hasPrevious,
        GuideAction action = GuideAction::showGuide);
    // A step the user performs: never shown, numbered 0 of 0, with the previous flag set.
    static GuideEntity doAction(QString key);

    const QString& key() const { return key_; }
    int stepNumber() const { return stepNumber_; }
    int stepCount() const { return stepCount_; }
    bool hasPrevious() const { return hasPrevious_; }
    GuideAction action() const { return action_; }

    QString titleKey() const { return key_ + QStringLiteral("_title"); }
    QString descriptionKey() const { return key_ + QStringLiteral("_description"); }

    bool operator==(const GuideEntity&) const = default;

    QString toString() const;

private:
    QString key_;
    int stepNumber_;
    int stepCount_;
    bool hasPrevious_;
    GuideAction action_;
};

} // namespace zentavo
