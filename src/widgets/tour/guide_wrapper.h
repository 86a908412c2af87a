#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace zentavo {
class GuideDataHolder;
}

namespace zentavo::GuideWrapper {

// Makes `view` a target of the guided tour: when `enabled` and a step id is given, the view
// inside a GuideWidget for that step (which takes over the view and is returned); otherwise
// the view itself, untouched.
QWidget* wrapGuide(
    QWidget* view, const std::optional<QString>& guideStepId, GuideDataHolder& holder, bool enabled);

} // namespace zentavo::GuideWrapper
