/*
 * Puts a view into a GuideWidget under the view's former parent, which is read before the
 * wrapper's layout takes the view over.
 */
#include "widgets/tour/guide_wrapper.h"

#include "widgets/tour/guide_widget.h"

namespace zentavo::GuideWrapper {

QWidget* wrapGuide(
    QWidget* view, const std::optional<QString>& guideStepId, GuideDataHolder& holder, bool enabled)
{
    if (!enabled || !guideStepId || !view)
        return view;
    QWidget* parent = view->parentWidget();
    return new GuideWidget(*guideStepId, view, holder, parent);
}

} // namespace zentavo::GuideWrapper
