#include "guard/polkit_authority.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace zentavo {

namespace {

// polkit's subject: ("system-bus-name", {"name": <unique name>}).
struct Subject {
    QString kind;
    QVariantMap details;
};

QDBusArgument& operator<<(QDBusArgument& argument, const Subject& subject)
{
    argument.beginStructure();
    argument << subject.kind << subject.details;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, Subject& subject)
{
    argument.beginStructure();
    argument >> subject.kind >> subject.details;
    argument.endStructure();
    return argument;
}

// The answer's first member: whether the subject is authorised.
bool authorised(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    const QDBusArgument result = reply.arguments().first().value<QDBusArgument>();
    bool yes = false;
    bool challenge = false;
    QMap<QString, QString> details;
    result.beginStructure();
    result >> yes >> challenge >> details;
    result.endStructure();
    return yes;
}

constexpr uint allowUserInteraction = 1;
constexpr int polkitTimeoutMs = 120'000;

} // namespace

} // namespace zentavo

Q_DECLARE_METATYPE(zentavo::Subject)

namespace zentavo {

PolkitAuthority::PolkitAuthority(QDBusConnection bus)
    : bus_(std::move(bus))
{
    qDBusRegisterMetaType<Subject>();
}

void PolkitAuthority::check(const QString& busName, uint uid, std::function<void(bool)> done)
{
    if (uid == 0) {
        done(true);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.PolicyKit1"),
        QStringLiteral("/org/freedesktop/PolicyKit1/Authority"),
        QStringLiteral("org.freedesktop.PolicyKit1.Authority"), QStringLiteral("CheckAuthorization"));
    const Subject subject { QStringLiteral("system-bus-name"), { { QStringLiteral("name"), busName } } };
    call << QVariant::fromValue(subject) << manageAction << QVariant::fromValue(QMap<QString, QString> {})
         << allowUserInteraction << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, polkitTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        done(authorised(watcher->reply()));
    });
}

} // namespace zentavo
