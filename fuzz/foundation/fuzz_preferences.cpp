// The preferences file ("shared_preferences.json" in the data folder, which the account writes)
// over any bytes, read by the preference store and through the program's preferences, whose
// records are JSON texts kept inside it (the wrong-PIN record, the last claims, the map tiles'
// session, the forgot-PIN book). The input is the file.
//
// What must hold: the store opens or says FormatError, and a refused file is left byte for byte
// as it was; a typed read gives the value or a TypeError naming the key; the program's getters
// give a value or one of the errors they name (TypeError, FormatError); a change written and
// read again gives every value read before, and the change.

#include "fuzz/fuzz_target.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/format_error.h"
#include "foundation/json_codec.h"
#include "foundation/lang_enum.h"
#include "foundation/preference_store.h"
#include "foundation/type_error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace zentavo;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A read that must give a value or one of the errors the getters name.
void allowedRead(const std::function<void()>& read)
{
    try {
        read();
    } catch (const TypeError& error) {
        ZENTAVO_FUZZ_CHECK(!error.message().isEmpty());
    } catch (const FormatError& error) {
        ZENTAVO_FUZZ_CHECK(!error.message().isEmpty());
    } catch (...) {
        ZENTAVO_FUZZ_CHECK(!"a preference read let another exception out");
    }
}

void typedReads(const PreferenceStore& store)
{
    for (const QString& key : store.keys()) {
        const DocumentValue& value = *store.find(key);
        const auto answers = [&](auto read, bool fits) {
            try {
                const auto answer = read();
                ZENTAVO_FUZZ_CHECK(fits && answer.has_value());
            } catch (const TypeError& error) {
                ZENTAVO_FUZZ_CHECK(!fits && error.message().contains(key));
            }
        };
        answers([&] { return store.stringValue(key); }, value.isText());
        answers([&] { return store.intValue(key); }, value.isInteger());
        answers([&] { return store.boolValue(key); }, value.isBool());
        bool texts = value.isList();
        if (texts) {
            for (const DocumentValue& element : value.toList())
                texts = texts && element.isText();
        }
        answers([&] { return store.stringListValue(key); }, texts);
    }
}

void programGetters(const QString& folder)
{
    AppSharedPreferences preferences([] { return std::optional<PackageInfo>(); });
    preferences.initialize(folder);
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(1'767'225'600'000, Qt::UTC);
    allowedRead([&] { (void)preferences.getLoggedAccountId(); });
    allowedRead([&] { (void)preferences.getAccountId(); });
    allowedRead([&] { (void)preferences.getUserId(); });
    allowedRead([&] { (void)preferences.getAvatarId(); });
    allowedRead([&] { (void)preferences.getProfileId(); });
    allowedRead([&] { (void)preferences.getDeviceId(); });
    allowedRead([&] { (void)preferences.hasLanguageSaved(); });
    allowedRead([&] { (void)preferences.getSelectedLanguage(); });
    allowedRead([&] { (void)preferences.getCorrectionTimeOffset(); });
    allowedRead([&] { (void)preferences.getCorrectionTimeZone(); });
    allowedRead([&] { (void)preferences.getLastLockTimeStamp(); });
    allowedRead([&] { (void)preferences.getStartupFailedCount(); });
    allowedRead([&] { (void)preferences.getSignInRevoked(); });
    allowedRead([&] { (void)preferences.getOnboardingFinishStep(); });
    allowedRead([&] { (void)preferences.getHasManuallyNavigatedToDashboard(); });
    allowedRead([&] { (void)preferences.getPostLoginRoute(); });
    allowedRead([&] { (void)preferences.getUrlQueryParams(); });
    allowedRead([&] { (void)preferences.getWebSessionExpTime(); });
    allowedRead([&] { (void)preferences.getLocalisationCachedVersion(); });
    allowedRead([&] { (void)preferences.isAutomationEnabled(); });
    allowedRead([&] { (void)preferences.getPinWrongAttemptTime(); });
    allowedRead([&] { (void)preferences.getGoogleMapTileSession(); });
    allowedRead([&] { (void)preferences.getBreadcrumbAnchor(); });
    // Every user and address the kept records name.
    QStringList users { QStringLiteral("user") };
    QStringList emails { QStringLiteral("parent@example.com") };
    try {
        PreferenceStore names(folder);
        const auto mapKeys = [&](const QString& key, QStringList& into) {
            const DocumentValue* value = names.find(key);
            if (!value || !value->isText())
                return;
            allowedRead([&] {
                const DocumentValue parsed = JsonCodec::parse(value->toText().toUtf8());
                if (parsed.isMap())
                    into << parsed.toMap().keys();
            });
        };
        mapKeys(QStringLiteral("account_claims_key"), users);
        mapKeys(QStringLiteral("forgot_pin_email_sent_times"), emails);
    } catch (const FormatError&) {
    }
    for (const QString& user : std::as_const(users).mid(0, 8))
        allowedRead([&] { (void)preferences.getLastUserClaims(user); });
    for (const QString& email : std::as_const(emails).mid(0, 8))
        allowedRead([&] { (void)preferences.getForgotPinEmailSentTimes(email, now); });
    preferences.closeForTesting();
}

} // namespace

ZENTAVO_FUZZ_TARGET(preferences)
{
    fuzz::ensureApplication();
    QTemporaryDir folder;
    ZENTAVO_FUZZ_CHECK(folder.isValid());
    const QString path = folder.filePath(PreferenceStore::fileName());
    const QByteArray input = fuzz::bytes(data, size);
    {
        QFile file(path);
        ZENTAVO_FUZZ_CHECK(file.open(QIODevice::WriteOnly) && file.write(input) == input.size());
    }
    std::optional<DocumentMap> before;
    try {
        PreferenceStore store(folder.path());
        typedReads(store);
        DocumentMap values;
        for (const QString& key : store.keys())
            values.insert(key, *store.find(key));
        before = values;
        store.set(QStringLiteral("fuzz_changed"), DocumentValue(QStringLiteral("changed")));
        ZENTAVO_FUZZ_CHECK(store.flushNow());
    } catch (const FormatError& error) {
        ZENTAVO_FUZZ_CHECK(!error.message().isEmpty());
        // Nothing is written over a file the store refuses.
        ZENTAVO_FUZZ_CHECK(fileBytes(path) == input);
        return 0;
    } catch (...) {
        ZENTAVO_FUZZ_CHECK(!"the preference store let another exception out");
    }
    {
        PreferenceStore again(folder.path());
        for (const QString& key : before->keys()) {
            if (key == QLatin1String("fuzz_changed"))
                continue;
            ZENTAVO_FUZZ_CHECK(again.find(key) && *again.find(key) == before->value(key));
        }
        ZENTAVO_FUZZ_CHECK(again.stringValue(QStringLiteral("fuzz_changed")) == QStringLiteral("changed"));
        ZENTAVO_FUZZ_CHECK(again.keys().size()
            == before->keys().size() + (before->contains(QStringLiteral("fuzz_changed")) ? 0 : 1));
    }
    programGetters(folder.path());
    return 0;
}
