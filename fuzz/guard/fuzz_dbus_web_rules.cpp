// The web guard's SetWebRules as a D-Bus caller can send it: an a{sv} map whose values are of
// any bus type (texts, string lists, integers of every width, doubles, booleans, bytes,
// object paths, signatures, variants in variants, lists of variants, nested maps, integer
// lists, text maps), sent over a peer connection to an object whose scriptable slot takes a
// QVariantMap as the guard's does, so that Qt's own demarshalling makes the map the rules
// compiler reads.
//
// The input builds the map byte by byte: a count, then for each entry a key and a value, a
// value's first byte naming its bus type; a text is one of a table of the rules' own words
// (modes, keys, domains, category ids) or the bytes that follow.
//
// What must hold: the map arrives with the keys and the plain values sent; the compiler gives
// rules or the reasons there are none; rules name the mode they were given, their domains are
// normalised, sorted, each once and none covered by another, every given domain that names
// one is covered, and the rules the guard keeps read back as themselves.

#include "fuzz/fuzz_target.h"

#include "guard/category_lists.h"
#include "guard/domain_name.h"
#include "guard/web_rules_compiler.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusServer>
#include <QDBusSignature>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <optional>

using namespace zentavo;

namespace {

using Mode = CompiledWebRules::Mode;

const QStringList words { QStringLiteral("manageMode"), QStringLiteral("blockedDomains"),
    QStringLiteral("allowedDomains"), QStringLiteral("blockedCategories"),
    QStringLiteral("allowedCategories"), QStringLiteral("accountId"), QStringLiteral("userId"),
    QStringLiteral("avatarId"), QStringLiteral("deviceId"), QStringLiteral("modeId"),
    QStringLiteral("sessionId"), QStringLiteral("ALL_WEBSITES_ALLOWED"),
    QStringLiteral("RESTRICT_SOME_WEBSITES"), QStringLiteral("ALLOW_SOME_WEBSITES"), QStringLiteral("social"),
    QStringLiteral("adult"), QStringLiteral("broken"), QStringLiteral("../social"),
    QStringLiteral("www.a.com"), QStringLiteral("A.com"), QStringLiteral("https://b.org/x"),
    QStringLiteral("*.c.net"), QStringLiteral("bücher.example"), QStringLiteral("192.0.2.7"),
    QStringLiteral("a b"), QString() };

// Reads the input from the front; past its end every byte is 0.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size)
        : data_(data)
        , size_(size)
    {
    }

    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    template <class T> T number()
    {
        T value {};
        std::uint8_t raw[sizeof(T)] {};
        for (std::uint8_t& b : raw)
            b = byte();
        std::memcpy(&value, raw, sizeof(T));
        return value;
    }
    QByteArray bytes()
    {
        const std::size_t length = std::min<std::size_t>(byte() % 64, size_ - at_);
        const QByteArray taken(reinterpret_cast<const char*>(data_ + at_), static_cast<qsizetype>(length));
        at_ += length;
        return taken;
    }
    QString text()
    {
        const std::uint8_t which = byte();
        if (which < 0x80)
            return words.at(which % words.size());
        // A bus text cannot hold a NUL: the sender's library cuts it there.
        return QString::fromUtf8(bytes()).remove(QChar(0));
    }
    bool done() const { return at_ >= size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

QVariant valueOf(Input& input, int depth);

QVariantList listOf(Input& input, int depth)
{
    QVariantList list;
    for (int count = input.byte() % 8; count > 0 && !input.done(); --count)
        list.append(valueOf(input, depth + 1));
    return list;
}

QVariantMap mapOf(Input& input, int depth)
{
    QVariantMap map;
    for (int count = input.byte() % 12; count > 0 && !input.done(); --count) {
        const QString key = input.text();
        map.insert(key, valueOf(input, depth + 1));
    }
    return map;
}

QVariant valueOf(Input& input, int depth)
{
    const int kind = depth > 4 ? 0 : input.byte() % 19;
    switch (kind) {
    case 1: {
        QStringList texts;
        for (int count = input.byte() % 8; count > 0 && !input.done(); --count)
            texts.append(input.text());
        return texts;
    }
    case 2:
        return input.number<qint32>();
    case 3:
        return input.number<quint32>();
    case 4:
        return input.number<qlonglong>();
    case 5:
        return input.number<qulonglong>();
    case 6:
        return input.number<double>();
    case 7:
        return bool(input.byte() & 1);
    case 8:
        return QVariant::fromValue(input.number<uchar>());
    case 9:
        return QVariant::fromValue(input.number<short>());
    case 10:
        return QVariant::fromValue(input.number<ushort>());
    case 11:
        return input.bytes();
    case 12:
        return listOf(input, depth);
    case 13:
        return mapOf(input, depth);
    case 14:
        return QVariant::fromValue(QDBusVariant(valueOf(input, depth + 1)));
    case 15: {
        // A valid path: "/" and elements of [A-Za-z0-9_].
        QString path;
        for (int count = input.byte() % 4; count > 0; --count)
            path += u'/' + QString::number(input.byte());
        return QVariant::fromValue(QDBusObjectPath(path.isEmpty() ? QStringLiteral("/") : path));
    }
    case 16: {
        static const QStringList signatures { QStringLiteral("s"), QStringLiteral("as"),
            QStringLiteral("a{sv}"), QStringLiteral("(ii)"), QStringLiteral("v") };
        return QVariant::fromValue(QDBusSignature(signatures.at(input.byte() % signatures.size())));
    }
    case 17: {
        QList<int> numbers;
        for (int count = input.byte() % 8; count > 0 && !input.done(); --count)
            numbers.append(input.number<qint32>());
        return QVariant::fromValue(numbers);
    }
    case 18: {
        QMap<QString, QString> texts;
        for (int count = input.byte() % 6; count > 0 && !input.done(); --count) {
            const QString key = input.text();
            texts.insert(key, input.text());
        }
        return QVariant::fromValue(texts);
    }
    default:
        return input.text();
    }
}

// The domain texts of a list argument as the compiler reads them.
QStringList texts(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::QStringList)
        return value.toStringList();
    QStringList result;
    if (value.metaType().id() != QMetaType::QVariantList)
        return result;
    for (const QVariant& item : value.toList()) {
        if (item.metaType().id() == QMetaType::QString)
            result.append(item.toString());
    }
    return result;
}

void checkRules(const CompiledWebRules& rules, const QVariantMap& arguments, const QStringList& problems)
{
    const QVariant mode = arguments.value(QStringLiteral("manageMode"));
    ZENTAVO_FUZZ_CHECK(CompiledWebRules::modeName(rules.mode) == mode.toString());
    if (rules.mode == Mode::allowAll)
        ZENTAVO_FUZZ_CHECK(rules.domains.isEmpty() && rules.categoryVersions.isEmpty());
    for (qsizetype i = 0; i < rules.domains.size(); ++i) {
        const QString& domain = rules.domains.at(i);
        ZENTAVO_FUZZ_CHECK(DomainName::normalise(domain) == domain);
        if (i > 0)
            ZENTAVO_FUZZ_CHECK(rules.domains.at(i - 1) < domain);
        for (const QString& other : rules.domains)
            ZENTAVO_FUZZ_CHECK(other == domain || !DomainName::covers(other, domain));
    }
    for (auto it = rules.ids.begin(); it != rules.ids.end(); ++it)
        ZENTAVO_FUZZ_CHECK(arguments.value(it.key()).metaType().id() == QMetaType::QString
            && arguments.value(it.key()).toString() == it.value());
    if (rules.mode != Mode::allowAll) {
        const QString key = rules.mode == Mode::blockSome ? QStringLiteral("blockedDomains")
                                                          : QStringLiteral("allowedDomains");
        qsizetype unreadable = 0;
        for (const QString& text : texts(arguments.value(key))) {
            const std::optional<QString> name = DomainName::normalise(text);
            if (!name) {
                ++unreadable;
                continue;
            }
            ZENTAVO_FUZZ_CHECK(std::any_of(rules.domains.begin(), rules.domains.end(),
                [&](const QString& rule) { return DomainName::covers(rule, *name); }));
        }
        ZENTAVO_FUZZ_CHECK(problems.size() >= unreadable);
    }
    ZENTAVO_FUZZ_CHECK(CompiledWebRules::fromJson(rules.toJson()) == rules);
}

// Whether a value the bus hands over is the plain value that was sent.
bool arrivedAsSent(const QVariant& sent, const QVariant& received)
{
    switch (sent.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::QStringList:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::QByteArray:
        return received.metaType() == sent.metaType() && received == sent;
    case QMetaType::Double: {
        const double a = sent.toDouble();
        const double b = received.toDouble();
        return received.metaType() == sent.metaType() && (a == b || (a != a && b != b));
    }
    default:
        return true;
    }
}

} // namespace

// The guard's rules method, as its service exports it.
class FuzzRulesReceiver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.zentavo.Guard1")
public:
    explicit FuzzRulesReceiver(const CategoryLists& lists)
        : lists_(lists)
    {
    }

    QVariantMap sent;
    bool received = false;

public Q_SLOTS:
    Q_SCRIPTABLE void SetWebRules(const QVariantMap& arguments)
    {
        received = true;
        ZENTAVO_FUZZ_CHECK(arguments.keys() == sent.keys());
        for (auto it = sent.cbegin(); it != sent.cend(); ++it)
            ZENTAVO_FUZZ_CHECK(arrivedAsSent(it.value(), arguments.value(it.key())));
        const WebRulesCompiler::Compilation compiled = WebRulesCompiler(lists_).compile(arguments);
        for (const QString& problem : compiled.problems)
            ZENTAVO_FUZZ_CHECK(!problem.isEmpty());
        if (!compiled.rules) {
            ZENTAVO_FUZZ_CHECK(!compiled.problems.isEmpty());
            return;
        }
        checkRules(*compiled.rules, arguments, compiled.problems);
    }

private:
    const CategoryLists& lists_;
};

namespace {

struct Peer {
    QTemporaryDir folder;
    std::unique_ptr<CategoryLists> lists;
    std::unique_ptr<FuzzRulesReceiver> receiver;
    std::unique_ptr<QDBusServer> server;
    std::optional<QDBusConnection> client;
    bool registered = false;
};

Peer& peer()
{
    static Peer* made = [] {
        fuzz::ensureApplication();
        qDBusRegisterMetaType<QList<int>>();
        qDBusRegisterMetaType<QMap<QString, QString>>();
        auto* p = new Peer;
        ZENTAVO_FUZZ_CHECK(p->folder.isValid());
        const QByteArray list = R"({"id":"social","version":4,"domains":["social.example","Chat.example."]})";
        QFile file(p->folder.filePath(QStringLiteral("social.json")));
        ZENTAVO_FUZZ_CHECK(file.open(QIODevice::WriteOnly) && file.write(list) == list.size());
        file.close();
        QFile broken(p->folder.filePath(QStringLiteral("broken.json")));
        ZENTAVO_FUZZ_CHECK(broken.open(QIODevice::WriteOnly) && broken.write("{\"id\":") == 6);
        broken.close();
        p->lists = std::make_unique<CategoryLists>(p->folder.path());
        p->receiver = std::make_unique<FuzzRulesReceiver>(*p->lists);
        p->server = std::make_unique<QDBusServer>(QStringLiteral("unix:dir=") + p->folder.path());
        ZENTAVO_FUZZ_CHECK(p->server->isConnected());
        QObject::connect(p->server.get(), &QDBusServer::newConnection, [p](const QDBusConnection& c) {
            QDBusConnection connection(c);
            ZENTAVO_FUZZ_CHECK(connection.registerObject(QStringLiteral("/com/zentavo/Guard"),
                p->receiver.get(), QDBusConnection::ExportScriptableSlots));
            p->registered = true;
        });
        p->client = QDBusConnection::connectToPeer(p->server->address(), QStringLiteral("fuzz-guard-client"));
        ZENTAVO_FUZZ_CHECK(p->client->isConnected());
        while (!p->registered)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return p;
    }();
    return *made;
}

} // namespace

ZENTAVO_FUZZ_TARGET(dbus_web_rules)
{
    Peer& p = peer();
    Input input(data, size);
    p.receiver->sent = mapOf(input, 0);
    p.receiver->received = false;
    QDBusMessage call = QDBusMessage::createMethodCall(QString(), QStringLiteral("/com/zentavo/Guard"),
        QStringLiteral("com.zentavo.Guard1"), QStringLiteral("SetWebRules"));
    call.setArguments({ QVariant(p.receiver->sent) });
    QDBusPendingCall pending = p.client->asyncCall(call);
    while (!pending.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The reply comes after the slot ran; only a map the bus could not carry is not delivered.
    const QDBusMessage reply = pending.reply();
    if (reply.type() == QDBusMessage::ErrorMessage)
        ZENTAVO_FUZZ_CHECK(!p.receiver->received);
    else
        ZENTAVO_FUZZ_CHECK(p.receiver->received);
    return 0;
}

#include "fuzz_dbus_web_rules.moc"
