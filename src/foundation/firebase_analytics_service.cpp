#include "foundation/firebase_analytics_service.h"

#include "foundation/analytics_context.h"
#include "foundation/analytics_sink.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/document_value.h"
#include "foundation/log_service.h"
#include "foundation/secure_platform.h"

namespace zentavo {

namespace {

FirebaseAnalyticsService* current = nullptr;

} // namespace

FirebaseAnalyticsService::FirebaseAnalyticsService(
    std::shared_ptr<const AnalyticsContext> context, std::shared_ptr<AnalyticsSink> sink)
    : context_(std::move(context))
    , sink_(std::move(sink))
{
    current = this;
}

FirebaseAnalyticsService::~FirebaseAnalyticsService()
{
    if (current == this)
        current = nullptr;
}

FirebaseAnalyticsService* FirebaseAnalyticsService::instance()
{
    return current;
}

DocumentMap FirebaseAnalyticsService::withCommonParameters(DocumentMap parameters) const
{
    // The desktop host reports as the Windows client does (Linux stands in for it).
    parameters.insert(QStringLiteral("platform"),
        SecurePlatform::isDesktopHost() ? QStringLiteral("windows") : QStringLiteral("unknown"));
    if (!context_)
        return parameters;
    if (const std::optional<QString> accountId = context_->selectedAccountId())
        parameters.insert(QStringLiteral("account_id"), *accountId);
    if (const std::optional<QString> avatarId = context_->selectedAvatarId()) {
        parameters.insert(QStringLiteral("avatar_id"), *avatarId);
        if (const std::optional<UserType> type = context_->selectedUserType())
            parameters.insert(QStringLiteral("user_type"), valueName(*type));
    }
    return parameters;
}

void FirebaseAnalyticsService::logEvent(GaEvents event, const std::optional<DocumentMap>& parameters) const
{
    const QString name = valueName(event);
    if (sandboxed_ || !AppSharedPreferences::isProd()) {
        const QString written = parameters ? DocumentValue(*parameters).toString() : QStringLiteral("null");
        LogService::instance().info(
            QStringLiteral("FirebaseAnalyticsService.logEvent skipped in sandbox mode or non-prod mode: ")
            + name + QStringLiteral(" with parameters: ") + written);
        return;
    }
    if (sink_)
        sink_->sendEvent(name, withCommonParameters(parameters.value_or(DocumentMap())));
}

} // namespace zentavo
