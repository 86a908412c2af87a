#include "model/user.h"

#include "foundation/parsing_utils.h"
#include "foundation/slow_digest.h"
#include "foundation/text_form.h"
#include "model/record_reading.h"

namespace zentavo {

namespace {
const QString kAccountsMap = QStringLiteral("accountsMap");
const QString kAvatarsMap = QStringLiteral("avatarsMap");
const QString userEmail = QStringLiteral("email");
const QString kMetadata = QStringLiteral("metadata");
const QString kPin = QStringLiteral("pin");
const QString kReceive = QStringLiteral("notificationsToReceive");
const QString kGenerate = QStringLiteral("notificationsToGenerate");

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
    using RecordReading::optionalOf;
    using RecordReading::required;

    // The PIN is kept exactly as stored: a verifier, or an older text that verifies nothing.
    std::optional<QString> pin;
    if (const DocumentValue* stored = data.find(kPin); stored && stored->isText())
        pin = stored->toText();

    const auto session = optionalOf<DocumentMap>(data, QStringLiteral("sessionNotificationsSettings"));
    const auto receive = optionalOf<DocumentMap>(data, kReceive);
    const auto generate = optionalOf<DocumentMap>(data, kGenerate);
    const auto email = optionalOf<DocumentMap>(data, QStringLiteral("emailNotificationSettings"));
    const auto rating = optionalOf<DocumentMap>(data, QStringLiteral("appRatingData"));

    Fields fields {
        .accountsMap = required<DocumentMap>(data, kAccountsMap),
        .avatarsMap = required<DocumentMap>(data, kAvatarsMap),
        .deviceToken = std::nullopt,
        .email = optionalOf<QString>(data, userEmail),
        .googleId = optionalOf<QString>(data, QStringLiteral("googleId")),
        .metadata = optionalOf<DocumentMap>(data, kMetadata),
        .name = required<QString>(data, QStringLiteral("name")),
        .pin = pin,
        .timezoneOffsetHours = ParsingUtils::parseDouble(data, QStringLiteral("timezoneOffsetHours"), 0.0),
        .notificationsIntervalSeconds
        = ParsingUtils::parseDouble(data, QStringLiteral("notificationsIntervalSeconds"), 0.0),
        .sessionNotificationsSettings
        = session ? SessionNotificationsSettings::fromJson(*session) : SessionNotificationsSettings(),
        .notificationsToReceive = receive ? NotificationSettings::fromJson(*receive)
                                          : NotificationSettings::getDefaultSettings(
                                              UserType::ACCOUNT_MANAGER, NotificationSettingsType::RECEIVE),
        .notificationsToGenerate = generate
            ? NotificationSettings::fromJson(*generate)
            : NotificationSettings::getDefaultSettings(
                UserType::ACCOUNT_MANAGER, NotificationSettingsType::GENERATE),
        .emailNotificationSettings
        = email ? EmailNotificationSettings::fromJson(*email) : EmailNotificationSettings(),
        .stepsPerToken = ParsingUtils::parseInt(data, QStringLiteral("stepsPerToken"), 500),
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
