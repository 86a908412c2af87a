/*
 * Turns a secret and the clock's date into a four-digit code and checks typed text against it. The
 * secret is fixed at construction while the code is worked out again for each check, so it changes
 * as soon as the clock's date does. The lock-out object is asked before an entry is compared and
 * is told of right entries by both checks, of wrong ones by checkSecretCode alone.
 */
#include "services/quit_shortcut_service.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "services/wrong_attempt_lockout.h"

#include <QMessageAuthenticationCode>

namespace zentavo {

namespace {

// A missing setting and one that is not text both give an empty secret, which disables the code.
QByteArray secretFromSettings()
{
    const DocumentValue* value = AppSharedPreferences::env().find(QuitShortcutService::secretSetting);
    return value && value->isText() ? value->toText().toUtf8() : QByteArray();
}

// Compares every character whatever the first difference, so the time taken says nothing
// about how much of a guess was right.
bool equalInConstantTime(const QString& a, const QString& b)
{
    // The loop indexes both strings with one counter, so unequal lengths must be refused first.
    if (a.size() != b.size())
        return false;
    char16_t difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<char16_t>(a.at(i).unicode() ^ b.at(i).unicode());
    return difference == 0;
}

} // namespace

QuitShortcutService::QuitShortcutService(TimeService& time, WrongAttemptLockout& lockout, LogService& log)
    : QuitShortcutService(time, lockout, log, secretFromSettings())
{
}

QuitShortcutService::QuitShortcutService(
    TimeService& time, WrongAttemptLockout& lockout, LogService& log, QByteArray secret)
    : time_(time)
    , lockout_(lockout)
    , log_(log)
    , secret_(std::move(secret))
{
    if (secret_.isEmpty())
        log_.info(QStringLiteral("Quit code disabled: no quit-code secret in this build"));
}

QString QuitShortcutService::codeFor(const QByteArray& secret, const QDate& date)
{
    const QByteArray mac = QMessageAuthenticationCode::hash(
        date.toString(QStringLiteral("yyyy-MM-dd")).toUtf8(), secret, QCryptographicHash::Sha256);
    // Reads the first four bytes as a big-endian number; the quint8 step keeps a byte above 127
    // from being sign-extended over the others. The remainder is padded with zeros: a head of
    // 120042 leaves 42 and gives "0042".
    const quint32 head = (static_cast<quint32>(static_cast<quint8>(mac.at(0))) << 24)
        | (static_cast<quint32>(static_cast<quint8>(mac.at(1))) << 16)
        | (static_cast<quint32>(static_cast<quint8>(mac.at(2))) << 8)
        | static_cast<quint32>(static_cast<quint8>(mac.at(3)));
    return QStringLiteral("%1").arg(head % 10000U, 4, 10, QLatin1Char('0'));
}

QString QuitShortcutService::getCurrentSecretCode() const
{
    if (secret_.isEmpty())
        return {};
    return codeFor(secret_, time_.dateTimeNow().date());
}

bool QuitShortcutService::checkSecretCode(const QString& entered)
{
    // Without a secret the current code is empty and an empty entry would match it, so this test
    // comes before the comparison.
    if (secret_.isEmpty() || lockout_.isLockedOut())
        return false;
    if (equalInConstantTime(entered, getCurrentSecretCode())) {
        lockout_.recordRight();
        return true;
    }
    lockout_.recordWrong();
    return false;
}

bool QuitShortcutService::acceptIfTodaysCode(const QString& entered)
{
    if (secret_.isEmpty() || lockout_.isLockedOut() || !equalInConstantTime(entered, getCurrentSecretCode()))
        return false;
    lockout_.recordRight();
    return true;
}

bool QuitShortcutService::isLockedOut()
{
    return lockout_.isLockedOut();
}

std::optional<QDateTime> QuitShortcutService::lockedOutSince() const
{
    return lockout_.lastTimePinEntered();
}

} // namespace zentavo
