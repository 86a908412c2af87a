/*
 * Answers questions about the build from one settings map, loaded on first use and then held in a
 * static state together with the build-type answers derived from it. Lookups go through env(),
 * which prefers the map already held, then the override, then the compiled JSON. Whatever replaces
 * the map also drops the derived answers, so the two cannot disagree.
 */
#include "foundation/build_environment.h"

#include "foundation/build_config.h"
#include "foundation/format_error.h"
#include "foundation/json_codec.h"
#include "foundation/type_error.h"

#include <utility>

namespace zentavo {

namespace {

// An empty optional means "not worked out yet", which keeps a computed false distinct from no
// answer.
struct EnvState {
    std::optional<DocumentMap> map;
    std::optional<bool> isProd;
    std::optional<bool> isStaging;
    std::optional<bool> isLocalDev;
};

EnvState& envState()
{
    static EnvState state;
    return state;
}

// Kept apart from EnvState so that resetting the state does not lose the override.
std::optional<DocumentMap>& compiledOverride()
{
    static std::optional<DocumentMap> map;
    return map;
}

// A missing or non-text entry counts as no match here, whereas buildType() throws for it.
bool buildTypeIs(const QString& type)
{
    const DocumentValue* value = BuildEnvironment::env().find(QStringLiteral("buildType"));
    return value && value->isText() && value->toText() == type;
}

// Tests whether the slot is filled, not what it holds, so a false answer is also computed only
// once.
bool computedOnce(std::optional<bool>& slot, const QString& type)
{
    if (!slot)
        slot = buildTypeIs(type);
    return *slot;
}

QString requiredSetting(const DocumentMap& map, const QString& key)
{
    const DocumentValue* value = map.find(key);
    if (!value || !value->isText())
        throw TypeError(QStringLiteral("The setting \"%1\" is not a text").arg(key));
    return value->toText();
}

// Absent and null both give an empty text, but a value of another kind, such as a number, still
// throws.
QString optionalSetting(const DocumentMap& map, const QString& key)
{
    const DocumentValue* value = map.find(key);
    if (!value || value->isNull())
        return {};
    if (!value->isText())
        throw TypeError(QStringLiteral("The setting \"%1\" is not a text").arg(key));
    return value->toText();
}

} // namespace

// The reference points into the static state: do not keep it across replaceEntries() or either
// test hook, which discard the map.
const DocumentMap& BuildEnvironment::env()
{
    EnvState& state = envState();
    if (!state.map && compiledOverride())
        state.map = *compiledOverride();
    if (!state.map) {
        const DocumentValue settings = JsonCodec::parse(build_config::settingsJson());
        // Throwing before the assignment leaves the map empty, so the next call tries the load
        // again.
        if (!settings.isMap())
            throw FormatError(QStringLiteral("The settings map is not a JSON object"));
        state.map = settings.toMap();
    }
    return *state.map;
}

// Merges by top-level key only: an entry for "firebase" replaces that whole nested map, so it must
// also carry "storageBucketLogs" if that is to stay readable.
void BuildEnvironment::replaceEntries(const DocumentMap& entries)
{
    // Must be a copy, since the reset below destroys the map that env() refers to.
    DocumentMap merged = env();
    for (const auto& [key, value] : entries)
        merged.insert(key, value);
    EnvState& state = envState();
    // Drops the cached answers too: if isStaging() was true for "stage" and the entries set
    // "prod", the next call compares again and gives false.
    state = EnvState {};
    state.map = std::move(merged);
}

// With no map given, the next env() call loads again, from the override if one is set.
void BuildEnvironment::setEnvForTesting(std::optional<DocumentMap> map)
{
    EnvState& state = envState();
    state = EnvState {};
    state.map = std::move(map);
}

void BuildEnvironment::setCompiledForTesting(std::optional<DocumentMap> map)
{
    compiledOverride() = std::move(map);
    // Needed because env() looks at the override only while no map is held.
    setEnvForTesting(std::nullopt);
}

bool BuildEnvironment::isProd()
{
    return computedOnce(envState().isProd, QStringLiteral("prod"));
}
bool BuildEnvironment::isStaging()
{
    return computedOnce(envState().isStaging, QStringLiteral("stage"));
}
bool BuildEnvironment::isLocalDev()
{
    return computedOnce(envState().isLocalDev, QStringLiteral("local"));
}
bool BuildEnvironment::isProdOrStage()
{
    return isProd() || isStaging();
}

QString BuildEnvironment::buildType()
{
    return requiredSetting(env(), QStringLiteral("buildType"));
}
QString BuildEnvironment::baseUrl()
{
    return requiredSetting(env(), QStringLiteral("baseUrl"));
}
// Unlike the other optional settings, a value that is not a text gives "" here instead of
// throwing.
QString BuildEnvironment::websiteUrl()
{
    const DocumentValue* value = env().find(QStringLiteral("websiteUrl"));
    return value && value->isText() ? value->toText() : QString();
}
QString BuildEnvironment::googleClientID()
{
    return requiredSetting(env(), QStringLiteral("googleClientID"));
}
QString BuildEnvironment::ztTranslateApiKey()
{
    return requiredSetting(env(), QStringLiteral("ztTranslateApiKey"));
}

QString BuildEnvironment::googleGeocodingApiKey()
{
    return optionalSetting(env(), QStringLiteral("googleGeocodingApiKey"));
}

QString BuildEnvironment::googleMapsTileApiKey()
{
    return optionalSetting(env(), QStringLiteral("googleMapsTileApiKey"));
}

QString BuildEnvironment::storageBucketLogs()
{
    const DocumentValue* firebase = env().find(QStringLiteral("firebase"));
    if (!firebase || !firebase->isMap())
        throw TypeError(QStringLiteral("The setting \"firebase\" is not a map"));
    return requiredSetting(firebase->toMap(), QStringLiteral("storageBucketLogs"));
}

// A missing or non-map "firebase" gives "", yet a "projectId" of the wrong kind inside it still
// throws.
QString BuildEnvironment::firebaseProjectId()
{
    const DocumentValue* firebase = env().find(QStringLiteral("firebase"));
    return firebase && firebase->isMap() ? optionalSetting(firebase->toMap(), QStringLiteral("projectId"))
                                         : QString();
}

QString BuildEnvironment::cloudConsoleBaseUrl()
{
    return optionalSetting(env(), QStringLiteral("cloudConsoleBaseUrl"));
}

} // namespace zentavo
