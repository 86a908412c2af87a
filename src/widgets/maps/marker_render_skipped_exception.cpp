/*
 * Gives every skipped render the same fixed message through the common exception base.
 */
#include "widgets/maps/marker_render_skipped_exception.h"

namespace zentavo {

MarkerRenderSkippedException::MarkerRenderSkippedException()
    : Exception(
        QStringLiteral("MarkerRenderSkippedException: skipped because the app is not in the foreground."))
{
}

} // namespace zentavo
