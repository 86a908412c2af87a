#pragma once

#include "model/activity_template.h"
#include "model/onboarding_entity.h"

#include <QDateTime>
#include <QHash>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace zentavo {

class TimeService;

// The activities step: for each child the templates tagged with the child's age, one of which
// may be chosen, and a line explaining what tokens and gems buy (5 minutes of play per token).
class OnboardingActivitiesPage : public QWidget {
    Q_OBJECT

public:
    static constexpr qint64 secondsPerToken = 5 * 60;

    OnboardingActivitiesPage(const OnboardingEntity& record, QList<ActivityTemplate> templates,
        const TimeService& time, QWidget* parent = nullptr);

    // The templates a child of that age may choose from, in the list's order.
    static QList<ActivityTemplate> candidatesFor(const QList<ActivityTemplate>& templates, qint64 age);
    // The play time the tokens buy, to the nearest second.
    static qint64 playSecondsFor(double tokens);

    // The wizard's record after an edit.
    void sync(const OnboardingEntity& record);

Q_SIGNALS:
    void templateChosen(const QString& childId, const std::optional<QString>& templateId);

private:
    QWidget* explainer(const OnboardingChildEntity& child, int index) const;
    std::optional<ActivityTemplate> chosenFor(const OnboardingChildEntity& child) const;

    QList<ActivityTemplate> templates_;
    const TimeService& time_;
    QHash<QString, QVBoxLayout*> explainers_;
    OnboardingEntity record_;
};

} // namespace zentavo
