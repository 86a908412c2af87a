#include "model/avatar.h"

#include "foundation/enum_traits.h"
#include "foundation/parsing_utils.h"
#include "foundation/short_name.h"
#include "foundation/text_form.h"
#include "model/record_reading.h"

#include <QHashFunctions>

namespace zentavo {

namespace {
const QString kSmartPrefix = QStringLiteral("avat_");
} // namespace

Avatar::Avatar(QString id, Fields f)
    : id_(std::move(id))
    , userType_(f.userType)
    , allowances_(f.allowances ? *f.allowances : Allowances::getInstance(f.userType))
    , debitMoney_(f.debitMoney)
    , debitTokens_(f.debitTokens)
    , groupId_(std::move(f.groupId))
    , img_(std::move(f.img))
    , bgColor_(f.bgColor)
    , multiplier_(f.multiplier)
    , name_(std::move(f.name))
    , avatarInitial_(std::move(f.avatarInitial))
    , pointsObj_(f.pointsObj)
    , timezoneOffsetHours_(f.timezoneOffsetHours)
    , trustLevel_(f.trustLevel)
    , userId_(std::move(f.userId))
    , illegalMultiplier_(f.illegalMultiplier)
    , tokenTimeRate_(f.tokenTimeRate)
    , autoLockOnDevice_(f.autoLockOnDevice)
    , autoLockTimeoutSeconds_(f.autoLockTimeoutSeconds)
    , allowCreateCustomActivities_(
          f.allowCreateCustomActivities.value_or(f.userType != UserType::ACCOUNT_MANAGER))
{
}

quint32 Avatar::migrateColor(quint32 argb)
{
    switch (argb) {
    case 0xFF027CC8:
        return 0x3D008CEA;
    case 0xFF18B24B:
    case 0xFF9CCB3B:
        return 0x3D19B24A;
    case 0xFFE91C63:
        return 0x3DFE64A3;
    case 0xFFF0B314:
        return 0x3DF58F00;
    default:
        return argb;
    }
}

Avatar Avatar::fromDocumentSnapshot(const QString& documentId, const DocumentMap& data)
{
    using RecordReading::optionalOf;
    using RecordReading::required;
    try {
        Fields f;
        const auto color = optionalOf<qint64>(data, QStringLiteral("bgColor"));
        f.bgColor = migrateColor(color ? static_cast<quint32>(*color) : defaultBgColor);
        f.allowances = Allowances::fromJson(required<DocumentMap>(data, QStringLiteral("allowances")));
        f.debitMoney = optionalOf<qint64>(data, QStringLiteral("debitMoney")).value_or(0);
        f.debitTokens = optionalOf<qint64>(data, QStringLiteral("debitTokens")).value_or(0);
        f.groupId = required<QString>(data, QStringLiteral("groupId"));
        f.img = optionalOf<QString>(data, QStringLiteral("img"));
        f.multiplier = ParsingUtils::parseDouble(data, QStringLiteral("multiplier"), 1.0);
        f.illegalMultiplier = ParsingUtils::parseDouble(data, QStringLiteral("illegalMultiplier"), 1.0);
        f.name = required<QString>(data, QStringLiteral("name"));
        f.avatarInitial = optionalOf<QString>(data, QStringLiteral("avatarInitial")).value_or(QString());
        f.pointsObj = ActivityReward::fromJson(required<DocumentMap>(data, QStringLiteral("pointsObj")));
        f.timezoneOffsetHours = ParsingUtils::parseDouble(data, QStringLiteral("timezoneOffsetHours"), 0.0);
        f.trustLevel = optionalOf<qint64>(data, QStringLiteral("trustLevel")).value_or(0);
        f.userId = required<QString>(data, QStringLiteral("userId"));
        const auto type = optionalOf<QString>(data, QStringLiteral("userType"));
        f.userType = (type ? UserTypeParser::toUserTypeEnum(*type) : std::nullopt).value_or(UserType::CHILD);
        f.tokenTimeRate = ParsingUtils::parseDouble(data, QStringLiteral("tokenTimeRate"), 5.0);
        f.autoLockOnDevice = optionalOf<bool>(data, QStringLiteral("autoLockOnDevice")).value_or(false);
        f.autoLockTimeoutSeconds
            = optionalOf<qint64>(data, QStringLiteral("autoLockTimeoutSeconds")).value_or(86400);
        f.allowCreateCustomActivities = optionalOf<bool>(data, QStringLiteral("allowCreateCustomActivities"));
        return Avatar(documentId, std::move(f));
    } catch (const std::exception& error) {
        RecordReading::warnPlaceholder(QStringLiteral("Avatar"), documentId, error);
        Avatar avatar(
            documentId, Fields { .name = RecordReading::placeholderName(RecordReading::failureText(error)) });
        avatar.placeholder_ = true;
        return avatar;
    }
}

DocumentMap Avatar::forRequest() const
{
    return DocumentMap {
        { QStringLiteral("allowances"), allowances_.forRequest() },
        { QStringLiteral("debitMoney"), debitMoney_ },
        { QStringLiteral("debitTokens"), debitTokens_ },
        { QStringLiteral("groupId"), groupId_ },
        { QStringLiteral("img"), toDocumentValue(img_) },
        { QStringLiteral("bgColor"), static_cast<qint64>(bgColor_) },
        { QStringLiteral("multiplier"), multiplier_ },
        { QStringLiteral("illegalMultiplier"), illegalMultiplier_ },
        { QStringLiteral("name"), name_ },
        { QStringLiteral("avatarInitial"), avatarInitial_ },
        { QStringLiteral("pointsObj"), pointsObj_.forRequest() },
        { QStringLiteral("timezoneOffsetHours"), timezoneOffsetHours_ },
        { QStringLiteral("trustLevel"), trustLevel_ },
        { QStringLiteral("userId"), userId_ },
        { QStringLiteral("userType"), valueName(userType_) },
        { QStringLiteral("tokenTimeRate"), tokenTimeRate_ },
        { QStringLiteral("autoLockOnDevice"), autoLockOnDevice_ },
        { QStringLiteral("autoLockTimeoutSeconds"), autoLockTimeoutSeconds_ },
        { QStringLiteral("allowCreateCustomActivities"), allowCreateCustomActivities_ },
    };
}

DocumentMap Avatar::toJson() const
{
    DocumentMap map { { QStringLiteral("id"), id_ } };
    for (const auto& [key, value] : forRequest())
        map.insert(key, value);
    return map;
}

Avatar Avatar::copyWith(Changes changes) const
{
    Avatar copy = *this;
    if (changes.allowances)
        copy.allowances_ = *changes.allowances;
    if (changes.bgColor)
        copy.bgColor_ = *changes.bgColor;
    if (changes.groupId)
        copy.groupId_ = std::move(*changes.groupId);
    if (changes.img)
        copy.img_ = changes.img();
    if (changes.name)
        copy.name_ = std::move(*changes.name);
    if (changes.userId)
        copy.userId_ = std::move(*changes.userId);
    if (changes.userType)
        copy.userType_ = *changes.userType;
    copy.placeholder_ = placeholder_;
    return copy;
}

QString Avatar::getSmartId(const QString& id)
{
    return kSmartPrefix + id;
}

QString Avatar::extractIdFromSmartId(const QString& smartId)
{
    QString id = smartId;
    const qsizetype at = id.indexOf(kSmartPrefix);
    if (at >= 0)
        id.remove(at, kSmartPrefix.size());
    return id;
}

QString Avatar::getInitials() const
{
    if (!avatarInitial_.isEmpty())
        return avatarInitial_.toUpper();
    return getShortName(name_);
}

bool Avatar::isCustomCloudImage() const
{
    return isCustomCloudImage(img_);
}

bool Avatar::isCustomCloudImage(const std::optional<QString>& img)
{
    return img && img->trimmed().toLower().startsWith(QStringLiteral("http"));
}

QString Avatar::toString() const
{
    QStringList parts {
        QStringLiteral("id: ") + id_,
        QStringLiteral("allowances: ") + allowances_.toString(),
        QStringLiteral("debitMoney: ") + QString::number(debitMoney_),
        QStringLiteral("debitTokens: ") + QString::number(debitTokens_),
        QStringLiteral("groupId: ") + groupId_,
        QStringLiteral("img: ") + textFormOf(img_),
        QStringLiteral("bgColor: ") + QString::number(bgColor_),
        QStringLiteral("multiplier: ") + textFormOf(multiplier_),
        QStringLiteral("name: ") + name_,
        QStringLiteral("avatarInitial: ") + avatarInitial_,
        QStringLiteral("pointsObj: ") + pointsObj_.toString(),
        QStringLiteral("timezoneOffsetHours: ") + textFormOf(timezoneOffsetHours_),
        QStringLiteral("trustLevel: ") + QString::number(trustLevel_),
        QStringLiteral("userId: ") + userId_,
        QStringLiteral("illegalMultiplier: ") + textFormOf(illegalMultiplier_),
        QStringLiteral("userType: ") + textForm(userType_),
        QStringLiteral("tokenTimeRate: ") + textFormOf(tokenTimeRate_),
        QStringLiteral("autoLockOnDevice: ") + textFormOf(autoLockOnDevice_),
        QStringLiteral("autoLockTimeoutSeconds: ") + QString::number(autoLockTimeoutSeconds_),
        QStringLiteral("allowCreateCustomActivities: ") + textFormOf(allowCreateCustomActivities_),
    };
    return QStringLiteral("Avatar{") + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

bool Avatar::operator==(const Avatar& o) const
{
    return allowances_ == o.allowances_ && debitMoney_ == o.debitMoney_ && debitTokens_ == o.debitTokens_
        && groupId_ == o.groupId_ && img_ == o.img_ && bgColor_ == o.bgColor_ && multiplier_ == o.multiplier_
        && name_ == o.name_ && avatarInitial_ == o.avatarInitial_ && pointsObj_ == o.pointsObj_
        && timezoneOffsetHours_ == o.timezoneOffsetHours_ && trustLevel_ == o.trustLevel_
        && userId_ == o.userId_ && illegalMultiplier_ == o.illegalMultiplier_ && userType_ == o.userType_
        && tokenTimeRate_ == o.tokenTimeRate_ && autoLockOnDevice_ == o.autoLockOnDevice_
        && autoLockTimeoutSeconds_ == o.autoLockTimeoutSeconds_
        && allowCreateCustomActivities_ == o.allowCreateCustomActivities_;
}

size_t qHash(const Avatar& a, size_t seed)
{
    seed = qHashMulti(seed, a.allowances(), a.debitMoney(), a.debitTokens(), a.groupId(),
        a.img().value_or(QString()), a.bgColor(), a.multiplier(), a.name(), a.avatarInitial(), a.pointsObj());
    return qHashMulti(seed, a.timezoneOffsetHours(), a.trustLevel(), a.userId(), a.illegalMultiplier(),
        static_cast<int>(a.userType()), a.tokenTimeRate(), a.autoLockOnDevice(), a.autoLockTimeoutSeconds(),
        a.allowCreateCustomActivities());
}

bool streamEquals(const Avatar& a, const Avatar& b)
{
    return a.id() == b.id() && a.isPlaceholder() == b.isPlaceholder() && a == b;
}

} // namespace zentavo
