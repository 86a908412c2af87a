#include "model/user.h"

#include "foundation/parsing_utils.h"
#include "foundation/slow_digest.h"
#include "foundation/text_form.h"
#include "model/record_keys.h"

namespace zentavo {

namespace {
const QString kAccountsMap = QStringLiteral("accountsMap");
const QString kAvatarsMap = QStringLiteral("avatarsMap");
const QString userEmail = QStringLiteral("email");
const QString kMetadata = QStringLiteral("metadata");
const QString kPin = QStringLiteral("pin");
const QString kReceive = QStringLiteral("notificationsToReceive");
const QString kGenerate = QStringLiteral("notificationsToGenerate");

// The keys the reader knows, in the order of UserKey.
enum UserKey : size_t {
    uAccountsMap,
    uAvatarsMap,
    uEmail,
    uGoogleId,
    uMetadata,
    uName,
    uPin,
    uTimezoneOffset,
    uNotificationsInterval,
    uSession,
    uReceive,
    uGenerate,
    uEmailSettings,
    uStepsPerToken,
    uRating,
    userKeyCount
};
const RecordKeys<userKeyCount> userKeys({ kAccountsMap, kAvatarsMap, userEmail, QStringLiteral("googleId"),
    kMetadata, QStringLiteral("name"), kPin, QStringLiteral("timezoneOffsetHours"),
    QStringLiteral("notificationsIntervalSeconds"), QStringLiteral("sessionNotificationsSettings"), kReceive,
    kGenerate, QStringLiteral("emailNotificationSettings"), QStringLiteral("stepsPerToken"),
    QStringLiteral("appRatingData") });

bool metadataFlag(const std::optional<DocumentMap>& metadata, const QString& key)
{
    if (!metadata)
        return false;
    const DocumentValue* value = metadata->find(key);
    return value && value->isBool() && value->toBool();
}
} // namespace

User::User(QString id, Fields fields)
    : id_(std::move(id))
    , fields_(std::move(fields))
{
}

User User::getInstance(const QString& id, UserType type)
{
    return User(id,
        Fields { .notificationsToReceive
            = NotificationSettings::getDefaultSettings(type, NotificationSettingsType::RECEIVE),
            .notificationsToGenerate
            = NotificationSettings::getDefaultSettings(type, NotificationSettingsType::GENERATE) });
}

User User::fromDocumentSnapshot(const QString& documentId, const DocumentMap& data)
{
    const RecordKeys<userKeyCount>::Found in = userKeys.find(data);

    // The PIN is kept exactly as stored: a verifier, or an older text that verifies nothing.
    std::optional<QString> pin;
    if (const DocumentValue* stored = in[uPin]; stored && stored->isText())
        pin = stored->toText();

    const auto session = in.optional<DocumentMap>(uSession);
    const auto receive = in.optional<DocumentMap>(uReceive);
    const auto generate = in.optional<DocumentMap>(uGenerate);
    const auto email = in.optional<DocumentMap>(uEmailSettings);
    const auto rating = in.optional<DocumentMap>(uRating);
    // The sets of a person stored without them, made once.
    static const NotificationSettings defaultReceive = NotificationSettings::getDefaultSettings(
        UserType::ACCOUNT_MANAGER, NotificationSettingsType::RECEIVE);
    static const NotificationSettings defaultGenerate = NotificationSettings::getDefaultSettings(
        UserType::ACCOUNT_MANAGER, NotificationSettingsType::GENERATE);

    // The lenient number readers only for numbers that are there.
    Fields fields {
        .accountsMap = in.required<DocumentMap>(uAccountsMap),
        .avatarsMap = in.required<DocumentMap>(uAvatarsMap),
        .deviceToken = std::nullopt,
        .email = in.optional<QString>(uEmail),
        .googleId = in.optional<QString>(uGoogleId),
        .metadata = in.optional<DocumentMap>(uMetadata),
        .name = in.required<QString>(uName),
        .pin = std::move(pin),
        .timezoneOffsetHours
        = in[uTimezoneOffset] ? ParsingUtils::parseDouble(data, in.key(uTimezoneOffset), 0.0) : 0.0,
        .notificationsIntervalSeconds = in[uNotificationsInterval]
            ? ParsingUtils::parseDouble(data, in.key(uNotificationsInterval), 0.0)
            : 0.0,
        .sessionNotificationsSettings
        = session ? SessionNotificationsSettings::fromJson(*session) : SessionNotificationsSettings(),
        .notificationsToReceive = receive ? NotificationSettings::fromJson(*receive) : defaultReceive,
        .notificationsToGenerate = generate ? NotificationSettings::fromJson(*generate) : defaultGenerate,
        .emailNotificationSettings
        = email ? EmailNotificationSettings::fromJson(*email) : EmailNotificationSettings(),
        .stepsPerToken = in[uStepsPerToken] ? ParsingUtils::parseInt(data, in.key(uStepsPerToken), 500) : 500,
        .appRatingData = rating ? AppRatingData::fromJson(*rating) : AppRatingData(),
    };
    return User(documentId, std::move(fields));
}

DocumentMap User::forRequest() const
{
    const std::optional<QString> email
        = fields_.email ? std::optional<QString>(fields_.email->toLower()) : std::nullopt;
    return DocumentMap {
        { kAccountsMap, fields_.accountsMap },
        { kAvatarsMap, fields_.avatarsMap },
        { QStringLiteral("deviceToken"), toDocumentValue(fields_.deviceToken) },
        { userEmail, toDocumentValue(email) },
        { QStringLiteral("googleId"), toDocumentValue(fields_.googleId) },
        { kMetadata, toDocumentValue(fields_.metadata) },
        { QStringLiteral("name"), fields_.name },
        { kPin, toDocumentValue(fields_.pin) },
        { QStringLiteral("timezoneOffsetHours"), fields_.timezoneOffsetHours },
        { QStringLiteral("notificationsIntervalSeconds"), fields_.notificationsIntervalSeconds },
        { QStringLiteral("sessionNotificationsSettings"), fields_.sessionNotificationsSettings.forRequest() },
        { kReceive, fields_.notificationsToReceive.forRequest() },
        { kGenerate, fields_.notificationsToGenerate.forRequest() },
        { QStringLiteral("emailNotificationSettings"), fields_.emailNotificationSettings.forRequest() },
        { QStringLiteral("stepsPerToken"), fields_.stepsPerToken },
        { QStringLiteral("appRatingData"), fields_.appRatingData.forRequest() },
    };
}

QCoro::Task<std::optional<QString>> User::encode(std::optional<QString> pin)
{
    if (!pin || pin->trimmed().isEmpty())
        co_return std::nullopt;
    co_return co_await SlowDigest::hash(*pin);
}

QCoro::Task<bool> User::verifyPin(QString typed) const
{
    if (!hasPin())
        co_return false;
    // Copied before the first suspension: the user may be gone when the digest completes.
    QString stored = *fields_.pin;
    co_return co_await verifyPin(std::move(typed), std::move(stored));
}

QCoro::Task<bool> User::verifyPin(QString typed, QString stored)
{
    if (stored.isEmpty())
        co_return false;
    co_return co_await SlowDigest::verify(std::move(typed), std::move(stored));
}

QCoro::Task<bool> User::verifyAnyPin(QString typed, QStringList stored)
{
    stored.removeAll(QString());
    co_return co_await SlowDigest::verifyAny(std::move(typed), std::move(stored));
}

bool User::hasPin() const
{
    return fields_.pin && !fields_.pin->isEmpty();
}

User User::copyWith(Changes changes) const
{
    Fields fields = fields_;
    if (changes.accountsMap)
        fields.accountsMap = std::move(*changes.accountsMap);
    if (changes.avatarsMap)
        fields.avatarsMap = std::move(*changes.avatarsMap);
    if (changes.email)
        fields.email = changes.email();
    if (changes.name)
        fields.name = std::move(*changes.name);
    if (changes.notificationsToGenerate)
        fields.notificationsToGenerate = *changes.notificationsToGenerate;
    if (changes.notificationsToReceive)
        fields.notificationsToReceive = *changes.notificationsToReceive;
    if (changes.pin)
        fields.pin = std::move(changes.pin);
    if (changes.stepsPerToken)
        fields.stepsPerToken = *changes.stepsPerToken;
    return User(id_, std::move(fields));
}

bool User::emailVerified() const
{
    return metadataFlag(fields_.metadata, QStringLiteral("emailConfirmed"));
}

bool User::isDashboardCoachMarkShownMobile() const
{
    return metadataFlag(fields_.metadata, QStringLiteral("dashboardCoachMarkShownMobile"));
}

bool User::isDashboardCoachMarkShownDesktop() const
{
    return metadataFlag(fields_.metadata, QStringLiteral("dashboardCoachMarkShownDesktop"));
}

QString User::toString() const
{
    const Fields& f = fields_;
    return QStringLiteral(
        "User{id: %1, name: %2, email: %3, accountsMap: %4, avatarsMap: %5, googleId: %6, "
        "metadata: %7, pin: %8, timezoneOffsetHours: %9, notificationsIntervalSeconds: %10, "
        "sessionNotificationsSettings: %11, notificationsToReceive: %12, "
        "notificationsToGenerate: %13, emailNotificationSettings: %14, stepsPerToken: %15, "
        "appRatingData: %16}")
        .arg(id_, f.name, textFormOf(f.email), textFormOf(f.accountsMap), textFormOf(f.avatarsMap),
            f.googleId ? QStringLiteral("set") : QStringLiteral("null"), textFormOf(f.metadata),
            hasPin() ? QStringLiteral("set") : QStringLiteral("none"), textFormOf(f.timezoneOffsetHours))
        .arg(textFormOf(f.notificationsIntervalSeconds), f.sessionNotificationsSettings.toString(),
            f.notificationsToReceive.toString(), f.notificationsToGenerate.toString(),
            f.emailNotificationSettings.toString(), QString::number(f.stepsPerToken),
            f.appRatingData.toString());
}

bool User::operator==(const User& other) const
{
    const Fields& a = fields_;
    const Fields& b = other.fields_;
    return a.accountsMap == b.accountsMap && a.avatarsMap == b.avatarsMap && a.deviceToken == b.deviceToken
        && a.email == b.email && a.googleId == b.googleId && a.metadata == b.metadata && a.name == b.name
        && a.pin == b.pin && a.timezoneOffsetHours == b.timezoneOffsetHours
        && a.notificationsIntervalSeconds == b.notificationsIntervalSeconds
        && a.sessionNotificationsSettings == b.sessionNotificationsSettings
        && a.notificationsToReceive == b.notificationsToReceive
        && a.notificationsToGenerate == b.notificationsToGenerate
        && a.emailNotificationSettings == b.emailNotificationSettings && a.stepsPerToken == b.stepsPerToken
        && a.appRatingData == b.appRatingData;
}

bool streamEquals(const User& a, const User& b)
{
    return a.id() == b.id() && a == b;
}

} // namespace zentavo
