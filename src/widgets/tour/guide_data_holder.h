#pragma once

#include "foundation/value_stream_controller.h"
#include "widgets/tour/guide_entity.h"

#include <QHash>
#include <QList>

namespace zentavo {

// The program's fixed guided tours and the one step now on show. A tour starts when its
// first step is published on currentStep(); next and prev move along it, clear ends it. The
// do-not-show-again flags live in memory only.
class GuideDataHolder {
public:
    using Tour = QList<GuideEntity>;

    GuideDataHolder();
    GuideDataHolder(const GuideDataHolder&) = delete;
    GuideDataHolder& operator=(const GuideDataHolder&) = delete;

    // The eleven tours, in their fixed order.
    const QList<Tour>& tours() const { return tours_; }
    ValueStreamController<GuideEntity>& currentStep() { return currentStep_; }

    // The following step of the step's tour; nothing changes at a tour's last step or for a
    // step in no tour.
    void next(const GuideEntity& step);
    // The preceding step, or none (the end of the tour) before the first; a step in no tour
    // changes nothing.
    void prev(const GuideEntity& step);
    void clear();

    // The flag of the step's tour, kept under the tour's first step.
    bool getDontShowAgain(const GuideEntity& step) const;
    void setDontShowAgain(const GuideEntity& step, bool value);

private:
    QList<Tour> tours_;
    QHash<QString, bool> dontShowAgain_;
    ValueStreamController<GuideEntity> currentStep_;
};

} // namespace zentavo
