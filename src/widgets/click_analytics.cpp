#include "widgets/click_analytics.h"

namespace zentavo {

namespace {
ClickAnalytics*& installed()
{
    static ClickAnalytics* analytics = nullptr;
    return analytics;
}
} // namespace

ClickAnalytics* ClickAnalytics::instance()
{
    return installed();
}

void ClickAnalytics::install(ClickAnalytics* analytics)
{
    installed() = analytics;
}

} // namespace zentavo
