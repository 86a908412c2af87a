/*
 * Holds one program-wide pointer to the installed click logger, null until install() sets it; a
 * later install() replaces the earlier one.
 */
#include "widgets/platform/click_analytics.h"

namespace zentavo {

namespace {
ClickAnalytics*& clickAnalyticsInstalled()
{
    static ClickAnalytics* analytics = nullptr;
    return analytics;
}
} // namespace

ClickAnalytics* ClickAnalytics::instance()
{
    return clickAnalyticsInstalled();
}

void ClickAnalytics::install(ClickAnalytics* analytics)
{
    clickAnalyticsInstalled() = analytics;
}

} // namespace zentavo
