#include "foundation/app_shared_preferences.h"

#include "foundation/app_shared_keys.h"
#include "foundation/async_preferences.h"
#include "foundation/build_config.h"
#include "foundation/build_environment.h"
#include "foundation/cached_preferences.h"
#include "foundation/custom_header_dismissed_type.h"
#include "foundation/enum_parser.h"
#include "foundation/format_error.h"
#include "foundation/json_codec.h"
#include "foundation/parsing_utils.h"
#include "foundation/preference_store.h"
#include "foundation/slow_digest.h"
#include "foundation/state_error.h"
#include "foundation/type_error.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <utility>

namespace zentavo {

namespace {

using K = AppSharedKeys;

QString key(AppSharedKeys k)
{
    return keyText(k);
}

const QString kAttemptCount = QStringLiteral("attemptCount");
const QString kLastSentTime = QStringLiteral("lastSentTime");
const QString kVerificationCode = QStringLiteral("verificationCode");
// Wrong codes typed against the current sending; a new sending starts it again.
const QString kWrongCodeCount = QStringLiteral("wrongCodeCount");

// ---- JSON records ----

DocumentMap decodeMap(const QString& key, const QString& text)
{
    const DocumentValue value = JsonCodec::parse(text.toUtf8());
    if (!value.isMap())
        throw TypeError(QStringLiteral("The preference \"%1\" does not hold a JSON map").arg(key));
    return value.toMap();
}

QString encodeMap(const DocumentMap& map)
{
    return QString::fromUtf8(JsonCodec::serialize(DocumentValue(map)));
}

// A forgot-PIN entry: the JSON text of a map, else nothing.
std::optional<DocumentMap> decodeForgotPinRecord(const DocumentValue* entry)
{
    if (!entry || !entry->isText())
        return std::nullopt;
    try {
        const DocumentValue value = JsonCodec::parse(entry->toText().toUtf8());
        if (value.isMap())
            return value.toMap();
    } catch (const FormatError&) {
    }
    return std::nullopt;
}

} // namespace

AppSharedPreferences::AppSharedPreferences(PackageInfoSource packageInfo, QObject* parent)
    : QObject(parent)
    , packageInfoSource_(std::move(packageInfo))
{
    if (!packageInfoSource_) {
        packageInfoSource_ = [] {
            return std::optional<PackageInfo>(
                PackageInfo { build_config::version(), build_config::buildNumber() });
        };
    }
}

AppSharedPreferences::~AppSharedPreferences() = default;

AppSharedPreferences& AppSharedPreferences::instance()
{
    static AppSharedPreferences preferences;
    return preferences;
}

QSet<QString> AppSharedPreferences::allowList()
{
    QSet<QString> keys;
    for (const QString& text : appSharedKeyTexts())
        keys.insert(text);
    for (const QString& text : customHeaderDismissedKeys())
        keys.insert(text);
    return keys;
}

CachedPreferences& AppSharedPreferences::initialize(const QString& dataDirectory)
{
    if (cached_)
        return *cached_;
    if (!packageInfoRead_) {
        packageInfo_ = packageInfoSource_();
        packageInfoRead_ = true;
    }
    std::unique_ptr<PreferenceStore> store;
    try {
        store = std::make_unique<PreferenceStore>(dataDirectory);
    } catch (const FormatError&) {
        // The file is not ours to read: start again without it, as on a first start. Every
        // preference is lost with it (the log buffer's entries too).
        QFile::remove(QDir(dataDirectory).filePath(PreferenceStore::fileName()));
        store = std::make_unique<PreferenceStore>(dataDirectory);
    }
    connect(store.get(), &PreferenceStore::writeFailed, this, &AppSharedPreferences::writeFailed);
    store_ = std::move(store);
    cached_ = std::make_unique<CachedPreferences>(*store_, allowList());
    return *cached_;
}

void AppSharedPreferences::flushPending()
{
    if (store_)
        store_->flushNow();
}

void AppSharedPreferences::closeForTesting()
{
    async_.reset();
    cached_.reset();
    // Its destructor writes what is still pending.
    store_.reset();
}

CachedPreferences& AppSharedPreferences::prefs() const
{
    if (!cached_)
        throw StateError(QStringLiteral("AppSharedPreferences used before initialize()"));
    return *cached_;
}

CachedPreferences& AppSharedPreferences::cachedPrefs() const
{
    return prefs();
}

AsyncPreferences& AppSharedPreferences::asyncPrefs()
{
    prefs();
    if (!async_)
        async_ = std::make_unique<AsyncPreferences>(*store_);
    return *async_;
}

// ---- Build environment ----

const DocumentMap& AppSharedPreferences::env()
{
    return BuildEnvironment::env();
}
void AppSharedPreferences::setEnvForTesting(std::optional<DocumentMap> map)
{
    BuildEnvironment::setEnvForTesting(std::move(map));
}
bool AppSharedPreferences::isProd()
{
    return BuildEnvironment::isProd();
}
bool AppSharedPreferences::isStaging()
{
    return BuildEnvironment::isStaging();
}
bool AppSharedPreferences::isLocalDev()
{
    return BuildEnvironment::isLocalDev();
}
bool AppSharedPreferences::isProdOrStage()
{
    return BuildEnvironment::isProdOrStage();
}
QString AppSharedPreferences::buildType()
{
    return BuildEnvironment::buildType();
}
QString AppSharedPreferences::baseUrl()
{
    return BuildEnvironment::baseUrl();
}
QString AppSharedPreferences::websiteUrl()
{
    return BuildEnvironment::websiteUrl();
}
QString AppSharedPreferences::googleClientID()
{
    return BuildEnvironment::googleClientID();
}
QString AppSharedPreferences::ztTranslateApiKey()
{
    return BuildEnvironment::ztTranslateApiKey();
}
QString AppSharedPreferences::googleGeocodingApiKey()
{
    return BuildEnvironment::googleGeocodingApiKey();
}
QString AppSharedPreferences::googleMapsTileApiKey()
{
    return BuildEnvironment::googleMapsTileApiKey();
}
QString AppSharedPreferences::storageBucketLogs()
{
    return BuildEnvironment::storageBucketLogs();
}

void AppSharedPreferences::setFailWritesForTesting(bool fail)
{
    prefs();
    store_->setFailWritesForTesting(fail);
}

QString AppSharedPreferences::appVersion() const
{
    const QString version = packageInfo_ ? packageInfo_->version : QString();
    const QString build = packageInfo_ ? packageInfo_->buildNumber : QString();
    return version + QStringLiteral(" + ") + build;
}

// ---- Helpers ----

void AppSharedPreferences::setOrRemove(const QString& k, const std::optional<QString>& text)
{
    if (text)
        prefs().setString(k, *text);
    else
        prefs().remove(k);
}

QCoro::Task<bool> AppSharedPreferences::storeId(QString k, std::optional<QString> id)
{
    setOrRemove(k, id);
    co_return co_await prefs().flushed();
}

std::optional<DocumentMap> AppSharedPreferences::readJsonMap(const QString& k) const
{
    const std::optional<QString> text = prefs().getString(k);
    if (!text)
        return std::nullopt;
    return decodeMap(k, *text);
}

void AppSharedPreferences::writeJsonMap(const QString& k, const std::optional<DocumentMap>& map)
{
    if (map)
        prefs().setString(k, encodeMap(*map));
    else
        prefs().remove(k);
}

// ---- Selected ids ----

std::optional<QString> AppSharedPreferences::getLoggedAccountId() const
{
    return prefs().getString(key(K::LOGGED_ACCOUNT_ID));
}
std::optional<QString> AppSharedPreferences::getAccountId() const
{
    return prefs().getString(key(K::ACCOUNT_ID));
}
std::optional<QString> AppSharedPreferences::getUserId() const
{
    return prefs().getString(key(K::USER_ID));
}
std::optional<QString> AppSharedPreferences::getAvatarId() const
{
    return prefs().getString(key(K::AVATAR_ID));
}
std::optional<QString> AppSharedPreferences::getProfileId() const
{
    return prefs().getString(key(K::PROFILE_ID));
}
std::optional<QString> AppSharedPreferences::getDeviceId() const
{
    return prefs().getString(key(K::DEVICE_ID));
}

QCoro::Task<bool> AppSharedPreferences::setLoggedAccountId(std::optional<QString> id)
{
    return storeId(key(K::LOGGED_ACCOUNT_ID), std::move(id));
}
QCoro::Task<bool> AppSharedPreferences::setAccountId(std::optional<QString> id)
{
    return storeId(key(K::ACCOUNT_ID), std::move(id));
}
QCoro::Task<bool> AppSharedPreferences::setUserId(std::optional<QString> id)
{
    return storeId(key(K::USER_ID), std::move(id));
}
QCoro::Task<bool> AppSharedPreferences::setAvatarId(std::optional<QString> id)
{
    return storeId(key(K::AVATAR_ID), std::move(id));
}
QCoro::Task<bool> AppSharedPreferences::setProfileId(std::optional<QString> id)
{
    return storeId(key(K::PROFILE_ID), std::move(id));
}
QCoro::Task<bool> AppSharedPreferences::setDeviceId(std::optional<QString> id)
{
    return storeId(key(K::DEVICE_ID), std::move(id));
}

bool AppSharedPreferences::hasLanguageSaved() const
{
    return prefs().containsKey(key(K::LANGUAGE));
}

LangEnum AppSharedPreferences::getSelectedLanguage() const
{
    const std::optional<QString> stored = prefs().getString(key(K::LANGUAGE));
    if (!stored)
        return LangEnum::EN;
    return EnumParser::toLangEnum(*stored).value_or(LangEnum::EN);
}

QCoro::Task<bool> AppSharedPreferences::setSelectedLanguage(LangEnum language)
{
    prefs().setString(key(K::LANGUAGE), code(language));
    co_return co_await prefs().flushed();
}

// ---- Time correction ----

qint64 AppSharedPreferences::getCorrectionTimeOffset() const
{
    const quint64 revision = PreferenceStore::revision();
    if (correctionOffsetRevision_ != revision) {
        correctionOffset_ = prefs().getInt(key(K::CORRECTION_TIME_OFFSET)).value_or(0);
        correctionOffsetRevision_ = revision;
    }
    return correctionOffset_;
}

void AppSharedPreferences::setCorrectionTimeOffset(qint64 seconds)
{
    if (seconds == 0)
        prefs().remove(key(K::CORRECTION_TIME_OFFSET));
    else
        prefs().setInt(key(K::CORRECTION_TIME_OFFSET), seconds);
}

std::optional<QString> AppSharedPreferences::getCorrectionTimeZone() const
{
    return prefs().getString(key(K::CORRECTION_TIME_ZONE));
}

void AppSharedPreferences::setCorrectionTimeZone(std::optional<QString> name)
{
    setOrRemove(key(K::CORRECTION_TIME_ZONE), name);
}

// ---- Start-up and lock bookkeeping ----

std::optional<qint64> AppSharedPreferences::getLastLockTimeStamp() const
{
    return prefs().getInt(key(K::LAST_LOCK_TIMESTAMP));
}

void AppSharedPreferences::setLastLockTimeStamp(qint64 milliseconds)
{
    prefs().setInt(key(K::LAST_LOCK_TIMESTAMP), milliseconds);
}

qint64 AppSharedPreferences::getStartupFailedCount() const
{
    return prefs().getInt(key(K::STARTUP_FAILED_COUNT)).value_or(0);
}

QCoro::Task<bool> AppSharedPreferences::setStartupFailedCount(qint64 count)
{
    prefs().setInt(key(K::STARTUP_FAILED_COUNT), count);
    co_return co_await prefs().flushed();
}

std::optional<QString> AppSharedPreferences::getSignInRevoked() const
{
    return prefs().getString(key(K::SIGN_IN_REVOKED));
}

QCoro::Task<bool> AppSharedPreferences::setSignInRevoked(std::optional<QString> code)
{
    setOrRemove(key(K::SIGN_IN_REVOKED), code);
    co_return co_await prefs().flushed();
}

// ---- Onboarding ----

QCoro::Task<std::optional<DocumentMap>> AppSharedPreferences::getOnboard() const
{
    co_return readJsonMap(key(K::ONBOARD_DATA));
}

QCoro::Task<bool> AppSharedPreferences::setOnboard(DocumentMap record)
{
    prefs().setString(key(K::ONBOARD_DATA), encodeMap(record));
    co_return co_await prefs().flushed();
}

QCoro::Task<void> AppSharedPreferences::cleanOnboard()
{
    prefs().remove(key(K::ONBOARD_DATA));
    co_return;
}

qint64 AppSharedPreferences::getOnboardingFinishStep() const
{
    return prefs().getInt(key(K::ONBOARDING_FINISH_STEP)).value_or(1);
}

QCoro::Task<bool> AppSharedPreferences::clearOnboardingFinishStep()
{
    prefs().remove(key(K::ONBOARDING_FINISH_STEP));
    co_return co_await prefs().flushed();
}

bool AppSharedPreferences::getHasManuallyNavigatedToDashboard() const
{
    return prefs().getBool(key(K::HAS_MANUALLY_NAVIGATED_TO_DASHBOARD)).value_or(false);
}

QCoro::Task<bool> AppSharedPreferences::setHasManuallyNavigatedToDashboard(bool flag)
{
    prefs().setBool(key(K::HAS_MANUALLY_NAVIGATED_TO_DASHBOARD), flag);
    co_return co_await prefs().flushed();
}

std::optional<QString> AppSharedPreferences::getPostLoginRoute() const
{
    return prefs().getString(key(K::POST_LOGIN_ROUTE));
}

void AppSharedPreferences::setPostLoginRoute(std::optional<QString> route)
{
    setOrRemove(key(K::POST_LOGIN_ROUTE), route);
}

std::optional<QString> AppSharedPreferences::getUrlQueryParams() const
{
    return prefs().getString(key(K::URL_QUERY_PARAMS));
}

void AppSharedPreferences::saveUrlQueryParams(const QString& text)
{
    prefs().setString(key(K::URL_QUERY_PARAMS), text);
}

QCoro::Task<bool> AppSharedPreferences::setFromMobileHandoff()
{
    prefs().setBool(key(K::FROM_MOBILE_HANDOFF), true);
    co_return co_await prefs().flushed();
}

// ---- Sessions and localisation ----

std::optional<qint64> AppSharedPreferences::getWebSessionExpTime() const
{
    return prefs().getInt(key(K::ZT_SESSION_EXP_DATE));
}

void AppSharedPreferences::setWebSessionExpTime(const QDateTime& time)
{
    prefs().setInt(key(K::ZT_SESSION_EXP_DATE), time.toMSecsSinceEpoch());
}

std::optional<QString> AppSharedPreferences::getLocalisationCachedVersion() const
{
    return prefs().getString(key(K::LOCALISATION_VERSION));
}

QCoro::Task<bool> AppSharedPreferences::setLocalisationCachedVersion(QString version)
{
    prefs().setString(key(K::LOCALISATION_VERSION), version);
    co_return co_await prefs().flushed();
}

// ---- Automation ----

bool AppSharedPreferences::isAutomationEnabled() const
{
    return prefs().getBool(key(K::AUTOMATION_ENABLED)).value_or(false);
}

QCoro::Task<bool> AppSharedPreferences::setAutomation(bool flag)
{
    prefs().setBool(key(K::AUTOMATION_ENABLED), flag);
    co_return co_await prefs().flushed();
}

QCoro::Task<bool> AppSharedPreferences::automationClear()
{
    const bool flag = isAutomationEnabled();
    prefs().clear();
    const bool cleared = co_await prefs().flushed();
    prefs().setBool(key(K::AUTOMATION_ENABLED), flag);
    const bool stored = co_await prefs().flushed();
    co_return cleared&& stored;
}

// ---- Records kept as JSON text ----

std::optional<DocumentMap> AppSharedPreferences::getPinWrongAttemptTime() const
{
    return readJsonMap(key(K::PIN_WRONG_ATTEMPT));
}

void AppSharedPreferences::setPinWrongAttemptTime(std::optional<DocumentMap> record)
{
    writeJsonMap(key(K::PIN_WRONG_ATTEMPT), record);
}

std::optional<DocumentMap> AppSharedPreferences::getLastUserClaims(const QString& userId) const
{
    const QString k = key(K::ACCOUNT_CLAIMS);
    const std::optional<DocumentMap> byUser = readJsonMap(k);
    if (!byUser)
        return std::nullopt;
    const DocumentValue* entry = byUser->find(userId);
    if (!entry)
        return std::nullopt;
    if (!entry->isText())
        throw TypeError(QStringLiteral("The claims in \"%1\" are not a JSON text").arg(k));
    return decodeMap(k, entry->toText());
}

QCoro::Task<bool> AppSharedPreferences::setLastUserClaims(QString userId, DocumentMap claims)
{
    writeJsonMap(key(K::ACCOUNT_CLAIMS), DocumentMap { { userId, encodeMap(claims) } });
    co_return co_await prefs().flushed();
}

QCoro::Task<bool> AppSharedPreferences::removeUserClaims()
{
    prefs().remove(key(K::ACCOUNT_CLAIMS));
    co_return co_await prefs().flushed();
}

std::optional<DocumentMap> AppSharedPreferences::getGoogleMapTileSession() const
{
    return readJsonMap(key(K::GOOGLE_MAP_TILE_SESSION));
}

void AppSharedPreferences::setGoogleMapTileSession(std::optional<DocumentMap> session)
{
    writeJsonMap(key(K::GOOGLE_MAP_TILE_SESSION), session);
}

std::optional<DocumentMap> AppSharedPreferences::getBreadcrumbAnchor() const
{
    return readJsonMap(key(K::AVATAR_BREADCRUMB_ANCHOR));
}

// ---- Forgot-PIN record book ----

DocumentMap AppSharedPreferences::readForgotPinBook() const
{
    return readJsonMap(key(K::FORGOT_PIN_EMAIL_SENT_TIMES)).value_or(DocumentMap {});
}

void AppSharedPreferences::writeForgotPinBook(const DocumentMap& book)
{
    prefs().setString(key(K::FORGOT_PIN_EMAIL_SENT_TIMES), encodeMap(book));
}

std::optional<Tuple3<qint64, QDateTime, QString>> AppSharedPreferences::getForgotPinEmailSentTimes(
    const QString& email, const QDateTime& now)
{
    const std::optional<DocumentMap> record = decodeForgotPinRecord(readForgotPinBook().find(email));
    if (!record)
        return std::nullopt;
    const qint64 attemptCount = ParsingUtils::parseInt(*record, kAttemptCount, 0);
    const QString sentText = ParsingUtils::parseString(*record, kLastSentTime, QString());
    const QDateTime lastSent = QDateTime::fromString(sentText, Qt::ISODateWithMs);
    if (!lastSent.isValid())
        throw FormatError(QStringLiteral("Invalid date-time in the forgot-PIN record: \"%1\"").arg(sentText));
    const QString digest = ParsingUtils::parseString(*record, kVerificationCode, QString());
    if (lastSent.addSecs(3600) < now) {
        removeForgotPinEmailSentTimes(email);
        return std::nullopt;
    }
    return Tuple3<qint64, QDateTime, QString>(attemptCount, lastSent, digest);
}

QCoro::Task<bool> AppSharedPreferences::setForgotPinEmailSentTimes(
    QString email, QDateTime time, QString code)
{
    // The digest is slow on purpose; it is made on the worker, then the book is read,
    // changed and written in one step.
    const QString digest = co_await SlowDigest::hash(code);
    DocumentMap book = readForgotPinBook();
    const std::optional<DocumentMap> previous = decodeForgotPinRecord(book.find(email));
    const qint64 count = previous ? ParsingUtils::parseInt(*previous, kAttemptCount, 0) : 0;
    book.insert(email,
        encodeMap(
            DocumentMap { { kAttemptCount, count + 1 }, { kLastSentTime, time.toString(Qt::ISODateWithMs) },
                { kVerificationCode, digest }, { kWrongCodeCount, 0 } }));
    writeForgotPinBook(book);
    co_return co_await prefs().flushed();
}

void AppSharedPreferences::removeForgotPinEmailSentTimes(const QString& email)
{
    const QString k = key(K::FORGOT_PIN_EMAIL_SENT_TIMES);
    if (!prefs().containsKey(k))
        return;
    DocumentMap book = readForgotPinBook();
    if (!book.remove(email))
        return;
    if (book.isEmpty())
        prefs().remove(k);
    else
        writeForgotPinBook(book);
}

void AppSharedPreferences::adjustWrongCodeCount(const QString& email, const QString& digest, int delta)
{
    DocumentMap book = readForgotPinBook();
    std::optional<DocumentMap> record = decodeForgotPinRecord(book.find(email));
    // Only the sending that was checked counts; a newer one starts afresh.
    if (!record || ParsingUtils::parseString(*record, kVerificationCode, QString()) != digest)
        return;
    const qint64 wrong = std::max<qint64>(0, ParsingUtils::parseInt(*record, kWrongCodeCount, 0) + delta);
    record->insert(kWrongCodeCount, wrong);
    book.insert(email, encodeMap(*record));
    writeForgotPinBook(book);
}

QCoro::Task<bool> AppSharedPreferences::matchesForgotPinCode(QString email, QDateTime now, QString code)
{
    const auto live = getForgotPinEmailSentTimes(email, now);
    if (!live)
        co_return false;
    const std::optional<DocumentMap> record = decodeForgotPinRecord(readForgotPinBook().find(email));
    if (!record || ParsingUtils::parseInt(*record, kWrongCodeCount, 0) >= maxWrongForgotPinCodes)
        co_return false;
    const QString digest = live->third();
    // Counted before checking, so checks running side by side cannot pass the limit.
    adjustWrongCodeCount(email, digest, +1);
    const bool matches = co_await SlowDigest::verify(code, digest);
    if (matches)
        adjustWrongCodeCount(email, digest, -1);
    co_return matches;
}

// ---- Web-block manifest ----

QCoro::Task<std::optional<QString>> AppSharedPreferences::getWebBlockManifest()
{
    co_return co_await asyncPrefs().getString(key(K::WEBBLOCK_MANIFEST));
}

QCoro::Task<bool> AppSharedPreferences::setWebBlockManifest(QString text)
{
    co_return co_await asyncPrefs().setString(key(K::WEBBLOCK_MANIFEST), text);
}

} // namespace zentavo

#include "moc_app_shared_preferences.cpp"
