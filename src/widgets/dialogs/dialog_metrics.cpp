/*
 * Derives the dialogs' height limits from the window of a context widget, a null context giving 0.
 */
#include "widgets/dialogs/dialog_metrics.h"

#include <QWidget>

namespace zentavo::DialogMetrics {

int screenHeight(const QWidget* context)
{
    return context ? context->window()->height() : 0;
}

int maxDesktopPopupContentHeight(const QWidget* context, bool isNavBar)
{
    // A window 900 high gives 513 or 630.
    return qRound(screenHeight(context) * (isNavBar ? 0.57 : 0.7));
}

int maxDialogHeight(const QWidget* context)
{
    return qRound(screenHeight(context) * 0.8);
}

} // namespace zentavo::DialogMetrics
