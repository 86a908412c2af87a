#pragma once

#include "foundation/document_map.h"
#include "foundation/error.h"
#include "foundation/lang_enum.h"
#include "foundation/package_info.h"
#include "foundation/tuple3.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zentavo {

class AsyncPreferences;
class CachedPreferences;
class PreferenceStore;

// The program's local preferences: selected ids, time correction, start-up and lock
// bookkeeping, onboarding progress, PIN lock-outs, cached claims and the rest, kept in
// "shared_preferences.json" in the data directory. Its build-environment questions are
// answered by BuildEnvironment and passed on here.
//
// Setters marked "completion" give whether the write reached the file; the others change
// memory at once and report a failed background write through writeFailed(). Nothing here
// logs.
class AppSharedPreferences : public QObject {
    Q_OBJECT
public:
    using PackageInfoSource = std::function<std::optional<PackageInfo>()>;

    // The package information defaults to the build's version and number.
    explicit AppSharedPreferences(PackageInfoSource packageInfo = {}, QObject* parent = nullptr);
    ~AppSharedPreferences() override;

    // The process-wide preferences.
    static AppSharedPreferences& instance();

    // Opens the preferences in `dataDirectory` (created on the first write). Only the first
    // call opens anything; later ones give the same store. A file that is not the store's
    // document is deleted and the store opened empty; a second failure, and any other
    // failure, is thrown.
    CachedPreferences& initialize(const QString& dataDirectory);
    bool isInitialized() const { return cached_ != nullptr; }

    // The two views of the one namespace. Using either before initialize() throws StateError.
    CachedPreferences& cachedPrefs() const;
    AsyncPreferences& asyncPrefs();
    // The allow-list of the cached view: every AppSharedKeys text and the header dismissals.
    static QSet<QString> allowList();

    // ---- Build environment (the compiled settings map; BuildEnvironment answers) ----
    static const DocumentMap& env();
    static bool isProd();
    static bool isStaging();
    static bool isLocalDev();
    static bool isProdOrStage();
    // These throw TypeError when their entry is missing or not a text.
    static QString buildType();
    static QString baseUrl();
    // The product's public web site ("websiteUrl"); "" when the entry is absent.
    static QString websiteUrl();
    static QString googleClientID();
    static QString ztTranslateApiKey();
    static QString storageBucketLogs();
    // "" when the entry is absent.
    static QString googleGeocodingApiKey();
    static QString googleMapsTileApiKey();
    // Test hook: replaces the settings map (nothing restores the compiled one) and forgets
    // the build-type answers.
    static void setEnvForTesting(std::optional<DocumentMap> map);

    // Test hook: while set, writes are abandoned before they replace the file.
    void setFailWritesForTesting(bool fail);
    // Test hook: writes what is pending and lets go of the folder, so that the next initialize()
    // reads a folder afresh (a program started again in the same process, as after a restart).
    void closeForTesting();
    // Writes what is pending now and resumes whoever waits for it, so that the waiting code
    // goes on while the objects it belongs to still exist (the program calls it before it takes
    // its services down). Nothing happens before initialize().
    void flushPending();

    // "<version> + <build number>"; a missing part is "".
    QString appVersion() const;

    // ---- Selected ids: nothing removes the key; completion ----
    std::optional<QString> getLoggedAccountId() const;
    std::optional<QString> getAccountId() const;
    std::optional<QString> getUserId() const;
    std::optional<QString> getAvatarId() const;
    std::optional<QString> getProfileId() const;
    std::optional<QString> getDeviceId() const;
    [[nodiscard]] QCoro::Task<bool> setLoggedAccountId(std::optional<QString> id);
    [[nodiscard]] QCoro::Task<bool> setAccountId(std::optional<QString> id);
    [[nodiscard]] QCoro::Task<bool> setUserId(std::optional<QString> id);
    [[nodiscard]] QCoro::Task<bool> setAvatarId(std::optional<QString> id);
    [[nodiscard]] QCoro::Task<bool> setProfileId(std::optional<QString> id);
    [[nodiscard]] QCoro::Task<bool> setDeviceId(std::optional<QString> id);

    bool hasLanguageSaved() const;
    // The stored language; English when none is stored or no language has the stored code.
    LangEnum getSelectedLanguage() const;
    // Stores the language's code; completion.
    [[nodiscard]] QCoro::Task<bool> setSelectedLanguage(LangEnum language);

    // ---- Time correction (at once) ----
    qint64 getCorrectionTimeOffset() const;
    // 0 removes the key.
    void setCorrectionTimeOffset(qint64 seconds);
    std::optional<QString> getCorrectionTimeZone() const;
    void setCorrectionTimeZone(std::optional<QString> name);

    // ---- Start-up and lock bookkeeping ----
    std::optional<qint64> getLastLockTimeStamp() const;
    void setLastLockTimeStamp(qint64 milliseconds);
    qint64 getStartupFailedCount() const;
    [[nodiscard]] QCoro::Task<bool> setStartupFailedCount(qint64 count);
    // Why the sign-in service stopped accepting this PC's sign-in (its error code), kept until
    // a parent signs in again: the PC stays locked and the sign-in page says why.
    std::optional<QString> getSignInRevoked() const;
    [[nodiscard]] QCoro::Task<bool> setSignInRevoked(std::optional<QString> code);

    // ---- Onboarding ----
    // The stored onboarding record's JSON map, or nothing; fails when the text is not a map.
    [[nodiscard]] QCoro::Task<std::optional<DocumentMap>> getOnboard() const;
    [[nodiscard]] QCoro::Task<bool> setOnboard(DocumentMap record);
    // Removes the record; completes without waiting for the file.
    [[nodiscard]] QCoro::Task<void> cleanOnboard();
    qint64 getOnboardingFinishStep() const;
    [[nodiscard]] QCoro::Task<bool> clearOnboardingFinishStep();
    bool getHasManuallyNavigatedToDashboard() const;
    [[nodiscard]] QCoro::Task<bool> setHasManuallyNavigatedToDashboard(bool flag);
    std::optional<QString> getPostLoginRoute() const;
    void setPostLoginRoute(std::optional<QString> route);
    std::optional<QString> getUrlQueryParams() const;
    void saveUrlQueryParams(const QString& text);
    [[nodiscard]] QCoro::Task<bool> setFromMobileHandoff();

    // ---- Sessions and localisation ----
    std::optional<qint64> getWebSessionExpTime() const;
    void setWebSessionExpTime(const QDateTime& time);
    std::optional<QString> getLocalisationCachedVersion() const;
    [[nodiscard]] QCoro::Task<bool> setLocalisationCachedVersion(QString version);

    // ---- Automation ----
    bool isAutomationEnabled() const;
    [[nodiscard]] QCoro::Task<bool> setAutomation(bool flag);
    // Clears every allow-listed value, then stores the automation flag as it was.
    [[nodiscard]] QCoro::Task<bool> automationClear();

    // ---- Records kept as JSON text (getters fail when the text is not a JSON map) ----
    std::optional<DocumentMap> getPinWrongAttemptTime() const;
    void setPinWrongAttemptTime(std::optional<DocumentMap> record);
    std::optional<DocumentMap> getLastUserClaims(const QString& userId) const;
    // Keeps only this user's claims.
    [[nodiscard]] QCoro::Task<bool> setLastUserClaims(QString userId, DocumentMap claims);
    [[nodiscard]] QCoro::Task<bool> removeUserClaims();
    std::optional<DocumentMap> getGoogleMapTileSession() const;
    void setGoogleMapTileSession(std::optional<DocumentMap> session);
    std::optional<DocumentMap> getBreadcrumbAnchor() const;

    // ---- Forgot-PIN record book ----
    // A record is live for one hour after its last sending. The code is kept only as a
    // salted slow digest; after too many wrong codes nothing matches until the next sending.
    static constexpr int maxWrongForgotPinCodes = 5;
    // (attempt count, last sent time, stored digest) of a live record; an expired record is
    // removed and gives nothing.
    std::optional<Tuple3<qint64, QDateTime, QString>> getForgotPinEmailSentTimes(
        const QString& email, const QDateTime& now);
    // Records a sending of `code`; gives whether the book reached the file.
    [[nodiscard]] QCoro::Task<bool> setForgotPinEmailSentTimes(QString email, QDateTime time, QString code);
    void removeForgotPinEmailSentTimes(const QString& email);
    // Whether `code` (in the form it was recorded with) is the live record's code.
    [[nodiscard]] QCoro::Task<bool> matchesForgotPinCode(QString email, QDateTime now, QString code);

    // ---- Web-block manifest (asynchronous store) ----
    [[nodiscard]] QCoro::Task<std::optional<QString>> getWebBlockManifest();
    [[nodiscard]] QCoro::Task<bool> setWebBlockManifest(QString text);

Q_SIGNALS:
    // A background write did not reach the file.
    void writeFailed(const zentavo::Error& error);

private:
    CachedPreferences& prefs() const;
    void setOrRemove(const QString& key, const std::optional<QString>& text);
    [[nodiscard]] QCoro::Task<bool> storeId(QString key, std::optional<QString> id);
    std::optional<DocumentMap> readJsonMap(const QString& key) const;
    void writeJsonMap(const QString& key, const std::optional<DocumentMap>& map);
    DocumentMap readForgotPinBook() const;
    void writeForgotPinBook(const DocumentMap& book);
    void adjustWrongCodeCount(const QString& email, const QString& digest, int delta);

    PackageInfoSource packageInfoSource_;
    std::optional<PackageInfo> packageInfo_;
    bool packageInfoRead_ = false;
    std::unique_ptr<PreferenceStore> store_;
    std::unique_ptr<CachedPreferences> cached_;
    std::unique_ptr<AsyncPreferences> async_;
    // The clock adds the correction on every reading: it is read again only after a change of
    // the preferences (PreferenceStore::revision).
    mutable qint64 correctionOffset_ = 0;
    mutable std::optional<quint64> correctionOffsetRevision_;
};

} // namespace zentavo
