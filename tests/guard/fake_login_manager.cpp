// A stand-in for the login manager (logind) on a private bus, for the guard's namespace test:
// it owns org.freedesktop.login1, lists the sessions given on its command line, answers their
// properties, and writes each TerminateSession and LockSession it is asked for as a line
// ("terminate <id>", "lock <id>") to its record file, announcing an ended session as removed;
// Announce(id, uid, display number) is a new login, announced as new.
//   fake_login_manager <bus address> <record file> <id>:<uid>:<display number>...
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QFile>
#include <QMap>

namespace {

// Registered with SubPath in main, so calls to the session paths below it arrive at the same
// handler.
const QString managerPath = QStringLiteral("/org/freedesktop/login1");
const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");

// One entry of the ListSessions reply. The order and types of the fields make the D-Bus structure
// (susso), so neither may change by itself.
struct ListedSession {
    QString id;
    uint uid = 0;
    QString name;
    QString seat;
    QDBusObjectPath path;
};

// The User property, a D-Bus structure (uo): user id and object path.
struct SessionUser {
    uint uid = 0;
    QDBusObjectPath path;
};

} // namespace

// Has to stand at global scope, so the unnamed namespace is closed before it and opened again
// after it.
Q_DECLARE_METATYPE(ListedSession)
Q_DECLARE_METATYPE(SessionUser)

namespace {

// The order of streaming is the order on the wire; the operator below has to read in the same one.
QDBusArgument& operator<<(QDBusArgument& argument, const ListedSession& session)
{
    argument.beginStructure();
    argument << session.id << session.uid << session.name << session.seat << session.path;
    argument.endStructure();
    return argument;
}

// This program only sends the structure, but qDBusRegisterMetaType needs both directions.
const QDBusArgument& operator>>(const QDBusArgument& argument, ListedSession& session)
{
    argument.beginStructure();
    argument >> session.id >> session.uid >> session.name >> session.seat >> session.path;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const SessionUser& user)
{
    argument.beginStructure();
    argument << user.uid << user.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, SessionUser& user)
{
    argument.beginStructure();
    argument >> user.uid >> user.path;
    argument.endStructure();
    return argument;
}

// What is kept for an id. The display includes its colon, such as ":5".
struct Session {
    uint uid = 0;
    QString display;
};

// Answers by path and member name alone, without looking at the interface. A session exists for as
// long as its id is a key of sessions_: TerminateSession takes it out, Announce puts it in, and
// the other calls only read.
class FakeLogins : public QDBusVirtualObject {
public:
    FakeLogins(QDBusConnection bus, QString record, QMap<QString, Session> sessions)
        : bus_(std::move(bus))
        , record_(std::move(record))
        , sessions_(std::move(sessions))
    {
    }

    QString introspect(const QString&) const override { return {}; }

    // Returning false tells QtDBus that the message was not handled, and the caller then gets an
    // error reply.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QString member = message.member();
        if (message.path() == managerPath && member == QStringLiteral("ListSessions")) {
            QList<ListedSession> list;
            // QMap goes through its keys in order, so the sessions are listed by id and not in the
            // order of the command line.
            for (auto it = sessions_.cbegin(); it != sessions_.cend(); ++it)
                list.append({ it.key(), it->uid, QStringLiteral("child"), QStringLiteral("seat0"),
                    QDBusObjectPath(pathOf(it.key())) });
            return connection.send(message.createReply(QVariant::fromValue(list)));
        }
        if (message.path() == managerPath
            && (member == QStringLiteral("TerminateSession") || member == QStringLiteral("LockSession"))) {
            // value(0) gives an invalid variant if the argument is missing, which becomes an empty
            // id.
            const QString id = message.arguments().value(0).toString();
            QFile file(record_);
            // Append keeps the earlier lines, so the record shows the requests in the order they
            // came.
            if (file.open(QIODevice::Append))
                file.write(
                    (member == QStringLiteral("LockSession") ? "lock " : "terminate ") + id.toUtf8() + "\n");
            connection.send(message.createReply());
            // The member is checked first, so a lock never removes anything. remove tells whether
            // the id was there: ending an unknown or already ended session is recorded and
            // answered, but not announced.
            if (member == QStringLiteral("TerminateSession") && sessions_.remove(id)) {
                QDBusMessage removed = QDBusMessage::createSignal(
                    managerPath, managerInterface, QStringLiteral("SessionRemoved"));
                removed << id << QVariant::fromValue(QDBusObjectPath(pathOf(id)));
                bus_.send(removed);
            }
            return true;
        }
        // The test's own call: a new login, announced as the login manager does.
        if (message.path() == managerPath && member == QStringLiteral("Announce")) {
            const QString id = message.arguments().value(0).toString();
            // Entered before the signal goes out, so that whoever reacts to SessionNew by asking
            // for the session finds it. Announce("c7", 1002, 3) stores user 1002 with display
            // ":3"; an id already present is overwritten.
            sessions_.insert(id,
                { message.arguments().value(1).toUInt(), u':' + message.arguments().value(2).toString() });
            connection.send(message.createReply());
            QDBusMessage added
                = QDBusMessage::createSignal(managerPath, managerInterface, QStringLiteral("SessionNew"));
            added << id << QVariant::fromValue(QDBusObjectPath(pathOf(id)));
            bus_.send(added);
            return true;
        }
        if (member == QStringLiteral("GetAll")) {
            // The last part of the path is the id: ".../session/c2" gives "c2". An id that is not
            // listed ends in an error reply.
            const QString id = message.path().section(u'/', -1);
            const auto it = sessions_.constFind(id);
            if (it == sessions_.cend())
                return false;
            // The C++ types decide the D-Bus types inside the variants: Leader is written as
            // uint(0) because a plain 0 would travel as a signed integer.
            const QVariantMap properties {
                { QStringLiteral("User"),
                    QVariant::fromValue(SessionUser { it->uid,
                        QDBusObjectPath(QStringLiteral("/org/freedesktop/login1/user/_%1").arg(it->uid)) }) },
                { QStringLiteral("Type"), QStringLiteral("x11") },
                { QStringLiteral("Class"), QStringLiteral("user") },
                { QStringLiteral("Display"), it->display }, { QStringLiteral("Leader"), uint(0) },
                { QStringLiteral("Remote"), false }
            };
            return connection.send(message.createReply(properties));
        }
        return false;
    }

private:
    // The id goes into the path unchanged, so it may hold only letters, digits and underscores, as
    // D-Bus requires of a path element.
    static QString pathOf(const QString& id) { return managerPath + QStringLiteral("/session/") + id; }

    QDBusConnection bus_;
    QString record_;
    QMap<QString, Session> sessions_;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // The program name, the bus address and the record file are required; sessions may be left
    // out. Exit code 2 means bad arguments, 1 that the bus could not be set up.
    if (arguments.size() < 3)
        return 2;
    // Has to come before the first message, since QtDBus cannot marshal the structures otherwise.
    // The list is a type of its own and needs its own registration.
    qDBusRegisterMetaType<ListedSession>();
    qDBusRegisterMetaType<QList<ListedSession>>();
    qDBusRegisterMetaType<SessionUser>();
    QMap<QString, Session> sessions;
    for (const QString& given : arguments.mid(3)) {
        const QStringList parts = given.split(u':');
        // "c2:1001:5" gives id "c2", user 1001 and display ":5"; with more or fewer colons the
        // program stops.
        if (parts.size() != 3)
            return 2;
        sessions.insert(parts[0], { parts[1].toUInt(), u':' + parts[2] });
    }
    QDBusConnection bus = QDBusConnection::connectToBus(arguments[1], QStringLiteral("logins"));
    FakeLogins logins(bus, arguments[2], sessions);
    // The object is registered before the name is taken, so a client that waits for the name to
    // appear gets answers from the start.
    if (!bus.registerVirtualObject(managerPath, &logins, QDBusConnection::SubPath)
        || !bus.registerService(QStringLiteral("org.freedesktop.login1")))
        return 1;
    return QCoreApplication::exec();
}
