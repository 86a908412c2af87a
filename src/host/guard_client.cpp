#include "host/guard_client.h"

#include "foundation/log_service.h"
#include "host/desktop_bus.h"

#include <QAtomicInt>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>

#include <algorithm>

namespace zentavo {

namespace {

QAtomicInt connections;

NativeReply replyOf(const QDBusMessage& reply)
{
    if (reply.type() == QDBusMessage::ReplyMessage)
        return NativeReply::value(reply.arguments().isEmpty()
                ? DocumentValue()
                : DocumentValue(reply.arguments().first().toString()));
    const QString name = reply.errorName();
    // No guard on the bus: nothing owns its name, or no bus at all.
    const bool absent = name == QDBusError::errorString(QDBusError::ServiceUnknown)
        || name == QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner")
        || name == QDBusError::errorString(QDBusError::Disconnected)
        || name == QDBusError::errorString(QDBusError::NoServer) || name.isEmpty();
    return NativeReply::hostError(absent ? GuardClient::absentCode : GuardClient::refusedCode,
        (absent ? QStringLiteral("The web guard is not running: ")
                : QStringLiteral("The web guard refused: "))
            + (reply.errorMessage().isEmpty() ? name : reply.errorMessage()));
}

} // namespace

GuardClient::GuardClient(std::optional<QString> busAddress, QObject* parent)
    : QObject(parent)
{
    if (busAddress) {
        connectionName_ = QStringLiteral("zentavo-guard-client-%1").arg(connections.fetchAndAddRelaxed(1));
        QDBusConnection::connectToBus(*busAddress, connectionName_);
    }
}

GuardClient::~GuardClient()
{
    if (!connectionName_.isEmpty())
        QDBusConnection::disconnectFromBus(connectionName_);
}

QVariant GuardClient::busValue(const DocumentValue& value)
{
    if (value.isText())
        return value.toText();
    if (value.isBool())
        return value.toBool();
    if (value.isInteger())
        return static_cast<qlonglong>(value.toInteger());
    if (value.isDouble())
        return value.toDouble();
    if (value.isList()) {
        const DocumentList& list = value.toList();
        const bool texts
            = std::all_of(list.begin(), list.end(), [](const DocumentValue& item) { return item.isText(); });
        if (texts) {
            QStringList strings;
            for (const DocumentValue& item : list)
                strings.append(item.toText());
            return strings;
        }
        QVariantList items;
        for (const DocumentValue& item : list)
            items.append(busValue(item));
        return items;
    }
    if (value.isMap()) {
        QVariantMap map;
        const DocumentMap& document = value.toMap();
        for (const auto& [key, item] : document)
            map.insert(key, busValue(item));
        return map;
    }
    // Null and the store's own kinds have no bus form the guard reads: the empty text.
    return QString();
}

void GuardClient::send(
    const QString& method, const QVariantList& arguments, std::function<void(const QDBusMessage&)> handler)
{
    const QDBusConnection bus
        = connectionName_.isEmpty() ? QDBusConnection::systemBus() : QDBusConnection(connectionName_);
    if (!bus.isConnected()) {
        handler(QDBusMessage::createError(
            QDBusError::NoServer, QStringLiteral("The web guard is not running: no system bus")));
        return;
    }
    QDBusMessage message = QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName, method);
    message.setArguments(arguments);
    DesktopBus::call(bus, message, this, std::move(handler));
}

void GuardClient::call(const QString& method, const QVariantList& arguments, Answer answer)
{
    send(method, arguments,
        [answer = std::move(answer)](const QDBusMessage& reply) { answer(replyOf(reply)); });
}

void GuardClient::runningProcesses(ProcessesAnswer answer)
{
    static const bool registered = [] {
        qDBusRegisterMetaType<QList<QVariantMap>>();
        return true;
    }();
    Q_UNUSED(registered);
    send(QStringLiteral("RunningProcesses"), {}, [answer = std::move(answer)](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            answer(replyOf(reply), {});
            return;
        }
        QList<Process> processes;
        const auto maps = qdbus_cast<QList<QVariantMap>>(reply.arguments().constFirst());
        for (const QVariantMap& map : maps) {
            processes.append({ .pid = map.value(QStringLiteral("pid")).toLongLong(),
                .knownAs = map.value(QStringLiteral("knownAs")).toStringList(),
                .protection = map.value(QStringLiteral("protection")).toString() });
        }
        answer(NativeReply::value(DocumentValue()), processes);
    });
}

void GuardClient::terminateProcesses(const QList<uint>& pids, Answer answer)
{
    send(QStringLiteral("TerminateProcesses"), { QVariant::fromValue(pids) },
        [answer = std::move(answer)](const QDBusMessage& reply) {
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                answer(NativeReply::value(reply.arguments().constFirst().toBool()));
            else
                answer(replyOf(reply));
        });
}

void GuardClient::setWebRules(const DocumentMap& rules, Answer answer)
{
    call(QStringLiteral("SetWebRules"), { busValue(DocumentValue(rules)).toMap() }, std::move(answer));
}

void GuardClient::clearWebRules(Answer answer)
{
    call(QStringLiteral("ClearWebRules"), {}, std::move(answer));
}

void GuardClient::startWatch(Answer answer)
{
    pingMissTold_ = false;
    pings_ = ClockSource::aligned(pingIntervalMs, this, [this] {
        call(QStringLiteral("Ping"), {}, [this](const NativeReply& reply) {
            // A guard that is absent misses every ping: the log tells when the pings stop getting
            // through, and when they get through again, not each one.
            if (reply.isFailure() && !pingMissTold_)
                LogService::instance().warnN(
                    QStringLiteral("The web guard's watch missed a ping: ") + reply.message());
            else if (!reply.isFailure() && pingMissTold_)
                LogService::instance().info(QStringLiteral("The web guard's watch is pinged again"));
            pingMissTold_ = reply.isFailure();
        });
    });
    call(QStringLiteral("StartWatch"), {}, std::move(answer));
}

void GuardClient::stopWatch(Answer answer)
{
    pings_.cancel();
    call(QStringLiteral("StopWatch"), {}, std::move(answer));
}

void GuardClient::lockSession(Answer answer)
{
    call(QStringLiteral("LockSession"), {}, std::move(answer));
}

void GuardClient::endSession(Answer answer)
{
    call(QStringLiteral("EndSession"), {}, std::move(answer));
}

} // namespace zentavo

#include "moc_guard_client.cpp"
