#include "support/foundation/build_settings_choice.h"

#include "foundation/build_environment.h"
#include "foundation/json_codec.h"

#include <QByteArray>

namespace zentavo {

namespace build_settings_json {
// Generated from the two settings files when the build is configured.
QByteArray development();
QByteArray production();
} // namespace build_settings_json

namespace {

DocumentMap parsed(const QByteArray& json)
{
    return JsonCodec::parse(json).toMap();
}

} // namespace

DocumentMap BuildSettingsChoice::development()
{
    return parsed(build_settings_json::development());
}

DocumentMap BuildSettingsChoice::production()
{
    return parsed(build_settings_json::production());
}

void BuildSettingsChoice::useDevelopment()
{
    // Tests reach no outside host: the website (where the update check reads the versions
    // page) is the embedded backend's loopback site, as in production.
    DocumentMap settings = development();
    settings.insert(QStringLiteral("websiteUrl"), production().value(QStringLiteral("websiteUrl")));
    BuildEnvironment::setCompiledForTesting(settings);
}

void BuildSettingsChoice::useProduction()
{
    BuildEnvironment::setCompiledForTesting(production());
}

} // namespace zentavo
