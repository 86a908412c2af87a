#include "model/authentication.h"

#include "foundation/document_cast.h"
#include "foundation/text_form.h"
#include "foundation/timestamp_extensions.h"
#include "model/record_reading.h"

#include <chrono>

namespace zentavo {

namespace {
QString presence(const std::optional<QString>& secret)
{
    return secret ? QStringLiteral("<set>") : QStringLiteral("null");
}
} // namespace

Authentication::Authentication(Fields fields)
    : fields_(std::move(fields))
{
}

Authentication Authentication::fromDocumentSnapshot(const DocumentMap& data)
{
    using RecordReading::optionalOf;
    static_cast<void>(optionalOf<Timestamp>(data, QStringLiteral("createdAt")));
    return Authentication(Fields {
        .customToken = optionalOf<QString>(data, QStringLiteral("customToken")),
        .accountId = optionalOf<QString>(data, QStringLiteral("accountId")),
        .accessToken = optionalOf<QString>(data, QStringLiteral("accessToken")),
        .idToken = optionalOf<QString>(data, QStringLiteral("idToken")),
        .href = optionalOf<QString>(data, QStringLiteral("href")),
        .deviceName = optionalOf<QString>(data, QStringLiteral("deviceName")),
        .platform = optionalOf<QString>(data, QStringLiteral("platform")),
        .ttl = optionalOf<Timestamp>(data, QStringLiteral("ttl")),
        .onboarding = optionalOf<DocumentMap>(data, QStringLiteral("onboarding")),
    });
}

DocumentMap Authentication::forRequest(const Timestamp& writeTime) const
{
    const Fields& f = fields_;
    const Timestamp ttl
        = f.ttl.value_or(TimestampExtensions::add(writeTime, std::chrono::seconds(lifetimeSeconds)));
    return DocumentMap {
        { QStringLiteral("customToken"), toDocumentValue(f.customToken) },
        { QStringLiteral("accountId"), toDocumentValue(f.accountId) },
        { QStringLiteral("accessToken"), toDocumentValue(f.accessToken) },
        { QStringLiteral("idToken"), toDocumentValue(f.idToken) },
        { QStringLiteral("href"), toDocumentValue(f.href) },
        { QStringLiteral("deviceName"), toDocumentValue(f.deviceName) },
        { QStringLiteral("platform"), toDocumentValue(f.platform) },
        { QStringLiteral("createdAt"), writeTime },
        { QStringLiteral("ttl"), ttl },
        { QStringLiteral("onboarding"), toDocumentValue(f.onboarding) },
    };
}

Authentication Authentication::copyWith(Changes changes) const
{
    const Fields& f = fields_;
    using RecordReading::replacedOr;
    return Authentication(Fields {
        .customToken = replacedOr(changes.customToken, f.customToken),
        .accountId = replacedOr(changes.accountId, f.accountId),
        .accessToken = replacedOr(changes.accessToken, f.accessToken),
        .idToken = replacedOr(changes.idToken, f.idToken),
        .href = replacedOr(changes.href, f.href),
        .deviceName = replacedOr(changes.deviceName, f.deviceName),
        .platform = replacedOr(changes.platform, f.platform),
        .ttl = std::nullopt,
        .onboarding = replacedOr(changes.onboarding, f.onboarding),
    });
}

QString Authentication::toString() const
{
    const Fields& f = fields_;
    return QStringLiteral("Authentication{customToken: ") + presence(f.customToken)
        + QStringLiteral(", accountId: ") + textFormOf(f.accountId) + QStringLiteral(", accessToken: ")
        + presence(f.accessToken) + QStringLiteral(", idToken: ") + presence(f.idToken)
        + QStringLiteral(", href: ") + presence(f.href) + QStringLiteral(", deviceName: ")
        + textFormOf(f.deviceName) + QStringLiteral(", platform: ") + textFormOf(f.platform)
        + QStringLiteral(", ttl: ") + textFormOf(f.ttl) + QStringLiteral(", onboarding: ")
        + (f.onboarding ? QStringLiteral("<set>") : QStringLiteral("null")) + QLatin1Char('}');
}

} // namespace zentavo
