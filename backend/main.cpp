/*
 * Turns the command line and the settings into a running backend, or into a single task that then
 * quits. The options are checked first, then the settings are merged, and only then is the
 * backend's folder opened. Granting the staff role ends the run before a store is opened; writing
 * samples ends it before anything listens. Otherwise the store is attached, the worker started and
 * the server set up, on loopback by default or over TLS with --serve, before the event loop takes
 * over. Failures along the way are printed to stderr and end with exit code 1.
 */
#include "backend/applied_write_ids.h"
#include "backend/background_worker.h"
#include "backend/distribution_seeder.h"
#include "backend/local_backend.h"
#include "backend/loopback_http_server.h"
#include "backend/sample_data_seeder.h"
#include "backend/store_protocol_server.h"
#include "backend/tls_identity.h"
#include "backend/web_link_base.h"
#include "cloud/cloud_endpoints.h"
#include "cloud/document_database.h"
#include "cloud/firebase_storage.h"
#include "cloud/principal.h"
#include "cloud/server_endpoint.h"
#include "cloud/sqlite_document_store.h"
#include "cloud/storage_buckets.h"
#include "cloud/store_message.h"
#ifdef ZENTAVO_HAS_POSTGRES
#include "cloud_postgres/postgres_document_store.h"
#include "cloud_postgres/shard_map.h"
#include "cloud_postgres/sharded_document_store.h"
#endif
#include "foundation/build_config.h"
#include "foundation/clock_source.h"
#include "foundation/exception.h"
#include "foundation/journal_stream.h"
#include "foundation/json_codec.h"
#include "foundation/settings_file.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QStandardPaths>

#include <cstdio>

using namespace zentavo;

namespace {

// The family's sample records in the store, then its web history in the backend's storage.
// Gives the number of web-history chunks written.
QCoro::Task<Outcome<int>> seedSamples(
    SampleDataSeeder& seeder, QString account, qint64 nowMs, std::shared_ptr<FirebaseStorage> storage)
{
    // The seeder is held by reference and must outlive this coroutine. A failure in seeding or in
    // reading the family back returns at once, so no web history is written for a family that is
    // not in the store.
    const Outcome<void> seeded = co_await seeder.seedAll(account, nowMs);
    if (!seeded.ok())
        co_return seeded.error();
    const Outcome<SampleDataSeeder::Family> family = co_await seeder.readFamily(account);
    if (!family.ok())
        co_return family.error();
    co_return SampleDataSeeder::seedWebHistory(family.value(), nowMs, *storage);
}

// The desktop program's backend folder (its data folder's "backend"); before the two were one,
// the backend's own default was ~/.local/share/zentavo/backend, which is used while it is the
// only one there, so that its identities are not left behind.
QString defaultFolder();

// Where --serve listens: an address literal (IPv6 in brackets) and a port from 1 to 65535.
struct ListenAddress {
    QHostAddress address;
    quint16 port = 0;
};

// Splits at the last colon, so the colons of a bracketed IPv6 address stay in the host:
// "[::]:8443" splits at index 4 into "[::]" and "8443", and the brackets are then cut off. Host
// names are refused, since QHostAddress takes only address literals.
std::optional<ListenAddress> parseListen(const QString& text)
{
    const qsizetype colon = text.lastIndexOf(u':');
    // Covers both a text without a colon (-1) and one with nothing before it (0), such as ":8443".
    if (colon <= 0) {
        return std::nullopt;
    }
    QString host = text.left(colon);
    if (host.startsWith(u'[') && host.endsWith(u']')) {
        host = host.mid(1, host.size() - 2);
    } else if (host.contains(u':')) {
        // Without brackets "::1:8443" is ambiguous, as the last group could belong to the address
        // or be the port, so it is refused.
        return std::nullopt;
    }
    bool number = false;
    const uint port = text.mid(colon + 1).toUInt(&number);
    // The cast may wrap here, but the range check below looks at the wide number: 73979 would
    // become port 8443 in 16 bits and is still refused.
    ListenAddress listen { QHostAddress(host), quint16(port) };
    if (listen.address.isNull() || !number || port < 1 || port > 65535) {
        return std::nullopt;
    }
    return listen;
}

#ifdef ZENTAVO_HAS_POSTGRES
// The replication slot a server reads its database's change stream from: one per server,
// named after its data folder, so that a restarted server resumes from its own slot and
// servers with folders of their own on one database never share one.
QString streamSlotFor(const QString& data)
{
    // The absolute path makes a relative and a full spelling of one folder give the same slot. A
    // folder that is moved gets another slot name.
    const QByteArray folder = QDir(data).absolutePath().toUtf8();
    // The prefix and 24 hex digits make 32 characters, all lower-case letters, digits or
    // underscores. PostgreSQL allows just these in a slot name, and at most 63 of them.
    return QStringLiteral("zentavo_")
        + QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(24));
}
#endif

// Whether --store names a PostgreSQL database ("postgresql://…" or "postgres://…").
bool isPostgresUri(const QString& store)
{
    return store.startsWith(QLatin1String("postgresql://")) || store.startsWith(QLatin1String("postgres://"));
}

// Whether --store names a shard map of several PostgreSQL databases (a ".json" file, see
// ShardMap) rather than one database or a store file.
bool isShardMapFile(const QString& store)
{
    // Goes by the ending alone, in upper or lower case, and does not open the file.
    return store.endsWith(QLatin1String(".json"), Qt::CaseInsensitive);
}

// True for the wildcard addresses. They are places to listen on, not names a client would send as
// Host, so main leaves them out of the served names.
bool listensEverywhere(const QHostAddress& address)
{
    return address == QHostAddress(QHostAddress::AnyIPv4) || address == QHostAddress(QHostAddress::AnyIPv6)
        || address == QHostAddress(QHostAddress::Any);
}

// The first location is built from the organization and application names, so main must set both
// before the first call, which already happens while the --data help text is made.
QString defaultFolder()
{
    const QString own = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                            .filePath(QStringLiteral("backend"));
    const QString earlier = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                                .filePath(QStringLiteral("zentavo/backend"));
    // The earlier folder is taken only when it exists and the own one does not. With both present,
    // or neither, the own folder is used.
    return !QFileInfo::exists(own) && QFileInfo::exists(earlier) ? earlier : own;
}

} // namespace

// The local backend on its own: serves the backend functions on the loopback
// interface for a second program or for trying the wire by hand.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The desktop program's names: its data folder's backend is this one's by default.
    QCoreApplication::setOrganizationName(QStringLiteral("com.zentavo"));
    QCoreApplication::setApplicationName(QStringLiteral("zentavo"));
    QCoreApplication::setApplicationVersion(build_config::version());
    JournalStream::installMessageHandler();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Zentavo local backend"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dataOption(QStringLiteral("data"),
        QStringLiteral("The backend's folder (default: the desktop program's, %1).").arg(defaultFolder()),
        QStringLiteral("folder"));
    const QCommandLineOption portOption(QStringLiteral("port"),
        QStringLiteral("Port to serve on (default: that of the functions base)."), QStringLiteral("port"));
    const QCommandLineOption staffOption(QStringLiteral("make-staff"),
        QStringLiteral("Give the user of this e-mail address the super-admin role, then quit."),
        QStringLiteral("email"));
    const QCommandLineOption storeOption(QStringLiteral("store"),
        QStringLiteral(
            "The program's store file, or a PostgreSQL database (postgresql://user@host:port/db) "
            "for a server of many families, or a shard map (a .json file naming several databases): "
            "adds the functions on records and the background work."),
        QStringLiteral("file"));
    const QCommandLineOption automationOption(QStringLiteral("enable-automation-reset"),
        QStringLiteral("Let \"resetAutomation\" clear the test-automation families."));
    const QCommandLineOption samplesOption(QStringLiteral("seed-samples"),
        QStringLiteral("With --store: write sample daily summaries, reports, location stays, heartbeats, "
                       "Android catalogue entries and the last days' web history for the family of this "
                       "account, then quit."),
        QStringLiteral("account"));
    const QCommandLineOption serveOption(QStringLiteral("serve"),
        QStringLiteral("Serve the family over TLS on a network address (needs --listen, --tls-cert and "
                       "--tls-key; the store is --store, by default store.sqlite in the backend's folder)."));
    const QCommandLineOption listenOption(QStringLiteral("listen"),
        QStringLiteral("With --serve: the address and port to serve on, e.g. 0.0.0.0:8443 or [::]:8443."),
        QStringLiteral("address:port"));
    const QCommandLineOption certificateOption(QStringLiteral("tls-cert"),
        QStringLiteral("With --serve: the server's certificate (PEM, the chain behind it may follow)."),
        QStringLiteral("file"));
    const QCommandLineOption keyOption(QStringLiteral("tls-key"),
        QStringLiteral("With --serve: the certificate's private key (PEM, unencrypted)."),
        QStringLiteral("file"));
    const QCommandLineOption publicUrlOption(QStringLiteral("public-url"),
        QStringLiteral("With --serve: the https address the programs reach the server by (default: the "
                       "certificate's first name on the port served)."),
        QStringLiteral("url"));
    parser.addOptions({ dataOption, portOption, staffOption, storeOption, automationOption, samplesOption,
        serveOption, listenOption, certificateOption, keyOption, publicUrlOption });
    // Ends the program itself for --help, --version and options it does not know, so nothing with
    // a lasting effect may come before it.
    parser.process(app);
    const bool serve = parser.isSet(serveOption);
    // One pass checks both directions: without --serve none of these four may be given, and with
    // it all but --public-url must be.
    for (const QCommandLineOption* option :
        { &listenOption, &certificateOption, &keyOption, &publicUrlOption }) {
        if (!serve && parser.isSet(*option)) {
            std::fprintf(stderr, "--%s is an option of --serve.\n", qPrintable(option->names().first()));
            return 1;
        }
        if (serve && option != &publicUrlOption && !parser.isSet(*option)) {
            std::fprintf(stderr, "--serve needs --%s.\n", qPrintable(option->names().first()));
            return 1;
        }
    }
    if (serve && parser.isSet(portOption)) {
        std::fprintf(stderr, "--serve takes its port from --listen, not --port.\n");
        return 1;
    }
    // A port outside 1-65535 (or no number) would silently serve on another one.
    bool portNumber = true;
    // Without --port the number stays 0 and portNumber stays true. That 0 is never listened on, as
    // the port then comes from the functions base.
    const uint givenPort = parser.isSet(portOption) ? parser.value(portOption).toUInt(&portNumber) : 0;
    if (parser.isSet(portOption) && (!portNumber || givenPort < 1 || givenPort > 65535)) {
        std::fprintf(stderr, "--port takes a port from 1 to 65535, not \"%s\".\n",
            qPrintable(parser.value(portOption)));
        return 1;
    }

    DocumentMap settings;
    try {
        // Settings that parse to something other than a map leave the map empty, and the program
        // goes on with that. Only an exception ends it.
        const DocumentValue parsed = JsonCodec::parse(build_config::settingsJson());
        if (parsed.isMap()) {
            settings = parsed.toMap();
        }
        // The machine's settings over the built-in ones, as in the programs.
        QString problem;
        // An unreadable machine file costs just a warning: the built-in settings then stay as they
        // are.
        const std::optional<DocumentMap> machine = SettingsFile::read(
            QDir(SettingsFile::systemFolder()).filePath(SettingsFile::systemFileName), &problem);
        if (!problem.isEmpty())
            qWarning("The machine's settings are not read: %s", qPrintable(problem));
        if (machine)
            settings = SettingsFile::overlaid(std::move(settings), *machine);
    } catch (const Exception& e) {
        std::fprintf(stderr, "The settings cannot be read: %s\n", e.what());
        return 1;
    }
    // Not const, because --serve later moves these endpoints onto the public address.
    CloudEndpoints endpoints = CloudEndpoints::fromSettings(settings);
    const QString data = parser.isSet(dataOption) ? parser.value(dataOption) : defaultFolder();

    // The family's server: checked before anything is opened, so that a mistake costs nothing.
    std::optional<ListenAddress> listen;
    // Filled only with --serve, like the listen address above, so both may be dereferenced only
    // where serve is true.
    std::optional<TlsIdentity> tls;
    QUrl publicUrl;
    QStringList servedNames;
    if (serve) {
        listen = parseListen(parser.value(listenOption));
        if (!listen) {
            std::fprintf(stderr,
                "--listen takes an address and a port from 1 to 65535 (0.0.0.0:8443, [::]:8443), not "
                "\"%s\".\n",
                qPrintable(parser.value(listenOption)));
            return 1;
        }
        Outcome<TlsIdentity> loaded
            = TlsIdentity::load(parser.value(certificateOption), parser.value(keyOption));
        if (!loaded.ok()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(loaded.error().detail()),
                qPrintable(loaded.error().message()));
            return 1;
        }
        tls = loaded.takeValue();
        // The Host of every request must be one of these names: the public address's, the
        // certificate's and the address listened on (when it is one).
        if (parser.isSet(publicUrlOption)) {
            // Strict mode makes a malformed address invalid instead of quietly repairing it.
            publicUrl = QUrl(parser.value(publicUrlOption), QUrl::StrictMode);
            // Slashes are removed before the path is tested, so an address ending in "/" is
            // accepted while one ending in "/app" is refused.
            if (!publicUrl.isValid() || publicUrl.scheme() != QLatin1String("https")
                || publicUrl.host().isEmpty() || !publicUrl.path(QUrl::FullyEncoded).remove(u'/').isEmpty()) {
                std::fprintf(stderr, "--public-url takes an https address without a path, not \"%s\".\n",
                    qPrintable(parser.value(publicUrlOption)));
                return 1;
            }
            servedNames.append(publicUrl.host());
        }
        for (const QString& name : tls->names()) {
            // Host names do not differ by case, so a certificate name that repeats the public host
            // in other letters is not added twice.
            if (!servedNames.contains(name, Qt::CaseInsensitive))
                servedNames.append(name);
        }
        // A specific address is added so that programs which connect by the bare address are
        // answered too.
        if (!listensEverywhere(listen->address) && !servedNames.contains(listen->address.toString()))
            servedNames.append(listen->address.toString());
        if (!parser.isSet(publicUrlOption)) {
            // Without --public-url the list starts with the certificate's first name. If the list
            // is empty, the address listened on stands in for it. A public address that was given
            // keeps its own port, which may differ from the one listened on.
            publicUrl.setScheme(QStringLiteral("https"));
            publicUrl.setHost(servedNames.value(0, listen->address.toString()));
            publicUrl.setPort(listen->port);
        }
        // Must come before the backend is opened, since that call is handed these endpoints.
        endpoints = endpoints.onServer(publicUrl);
    }
    auto opened = LocalBackend::open(
        { data, endpoints.functionsBase, endpoints.webBase, endpoints.authEndpoint, endpoints.storageEndpoint,
            StorageBuckets::fromSettings(settings), parser.isSet(automationOption) });
    if (!opened.ok()) {
        std::fprintf(stderr, "The backend cannot open %s: %s\n", qPrintable(data),
            qPrintable(opened.error().toString()));
        return 1;
    }
    std::unique_ptr<LocalBackend> backend = opened.takeValue();

    if (parser.isSet(staffOption)) {
        // Works on the identities alone, so the run ends here without opening a store, even when
        // --store is given too.
        std::optional<Identity> identity = backend->identities().byEmail(parser.value(staffOption));
        if (!identity) {
            std::fprintf(stderr, "No user has that e-mail address.\n");
            return 1;
        }
        // This changes a copy. The role is only kept once update() has written it back.
        identity->staff = true;
        if (auto saved = backend->identities().update(*identity); !saved.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(saved.error().toString()));
            return 1;
        }
        std::printf(
            "%s is staff now; the role claim comes with the next ID token.\n", qPrintable(identity->email));
        return 0;
    }

    // Stays null when neither --store nor --serve is given. Further down, that null is what leaves
    // out the store protocol.
    std::shared_ptr<DocumentStore> storeEngine;
    if (parser.isSet(storeOption) || serve) {
        // The default file is reached only with --serve, because without it this block runs only
        // when --store is set.
        const QString storeFile = parser.isSet(storeOption)
            ? parser.value(storeOption)
            : QDir(data).filePath(QStringLiteral("store.sqlite"));
        // A PostgreSQL connection URI names a database for many families; anything else is the
        // store file.
        if (isShardMapFile(storeFile)) {
#ifdef ZENTAVO_HAS_POSTGRES
            // An error in reading the map is carried over into the store's result, so that one
            // check below reports both kinds of failure.
            Outcome<ShardMap> map = ShardMap::read(storeFile);
            Outcome<std::shared_ptr<ShardedDocumentStore>> store = map.ok()
                ? ShardedDocumentStore::open(map.value(), streamSlotFor(data))
                : Outcome<std::shared_ptr<ShardedDocumentStore>>(map.error());
            if (!store.ok()) {
                std::fprintf(
                    stderr, "The sharded store cannot be opened: %s\n", qPrintable(store.error().toString()));
                return 1;
            }
            storeEngine = store.takeValue();
#else
            std::fprintf(stderr, "This backend is built without PostgreSQL (libpq); --store takes a file.\n");
            return 1;
#endif
        } else if (isPostgresUri(storeFile)) {
#ifdef ZENTAVO_HAS_POSTGRES
            auto store = PostgresDocumentStore::open(storeFile, streamSlotFor(data));
            if (!store.ok()) {
                std::fprintf(stderr, "The store database cannot be opened: %s\n",
                    qPrintable(store.error().toString()));
                return 1;
            }
            storeEngine = store.takeValue();
#else
            std::fprintf(stderr, "This backend is built without PostgreSQL (libpq); --store takes a file.\n");
            return 1;
#endif
        } else {
            auto store = SqliteDocumentStore::open(storeFile);
            if (!store.ok()) {
                std::fprintf(
                    stderr, "The store cannot be opened: %s\n", qPrintable(store.error().toString()));
                return 1;
            }
            storeEngine = store.takeValue();
        }
        // The backend itself works on the store as admin. Programs that connect later go through
        // the store protocol server instead, which gets the bare engine together with the
        // backend's tokens. Attaching comes first because the seeder below takes its store from
        // the backend.
        backend->attachStore(DocumentDatabase::create(storeEngine, Principal::admin()));
        if (parser.isSet(samplesOption)) {
            // The seeding coroutine keeps a reference to this local. It stays alive because the
            // event loop is run inside the same block.
            SampleDataSeeder seeder(backend->store());
            const QString account = parser.value(samplesOption);
            // Quits once the loop runs, also when the writes finished before it started.
            const auto quit = [&app](int code) {
                // A direct exit() before exec() has begun would have no effect, and the program
                // would then wait forever. The queued call is held until the loop runs.
                QMetaObject::invokeMethod(
                    &app, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
            };
            // The web history goes where the program's storage client reads it: the backend's
            // folder, in the default bucket.
            const StorageBuckets buckets = StorageBuckets::fromSettings(settings);
            FirebaseStorage::Context context;
            context.folder = backend->storageFolder();
            context.buckets = std::make_shared<StorageBuckets>(buckets);
            context.endpoint = endpoints.storageEndpoint;
            auto storage = std::make_shared<FirebaseStorage>(context, buckets.defaultBucket);
            // The coroutine may suspend at the store, so its result is handled in a continuation
            // and the loop below keeps it going. The account is captured by value for the message.
            seedSamples(seeder, account, ClockSource::instance().nowMs(), storage)
                .then([account, quit](const Outcome<int>& seeded) {
                    if (!seeded.ok()) {
                        std::fprintf(
                            stderr, "No samples written: %s\n", qPrintable(seeded.error().toString()));
                        quit(1);
                        return;
                    }
                    std::printf("Sample records written for account %s, with %d web-history chunks.\n",
                        qPrintable(account), seeded.value());
                    quit(0);
                });
            // Returns the code given to quit: 0 after success, 1 after a failure. The worker is
            // not started and no port is taken in this run.
            return app.exec();
        }
        // The background work needs records, so it runs only with a store attached.
        backend->worker()->start();
    }

    if (serve) {
        // The programs of the family read their texts and catalogues from the server's storage.
        const StorageBuckets buckets = StorageBuckets::fromSettings(settings);
        // Without a share-drive bucket in the settings there is nowhere to publish to, and the
        // step is left out.
        if (!buckets.shareDrive.isEmpty()) {
            FirebaseStorage::Context context;
            context.folder = backend->storageFolder();
            context.buckets = std::make_shared<StorageBuckets>(buckets);
            context.endpoint = endpoints.storageEndpoint;
            // Uses the same folder as the backend's own storage but the share-drive bucket, unlike
            // the samples, which go to the default bucket.
            const auto shareDrive = std::make_shared<FirebaseStorage>(context, buckets.shareDrive);
            DistributionSeeder::publish(*shareDrive, settings);
        }
    }

    // 8780 is used when the functions base names no port. A base that names port 0 passes the
    // range check below and gets a free port, which is why later code asks the server for its
    // port.
    const int port = parser.isSet(portOption) ? int(givenPort) : endpoints.functionsBase.port(8780);
    // The handler refers to the backend, which is declared earlier and therefore destroyed after
    // the server.
    LoopbackHttpServer server([&backend, serve](HttpRequest request) {
        // The family's server is served at its public address, which its routes are keyed by.
        if (!serve)
            request.url = backend->webLinks().onConfiguredPort(request.url);
        return backend->serve(std::move(request));
    });
    if (serve) {
        // Set before listening, so that the names are in place when the first request's Host is
        // checked.
        server.setServedNames(servedNames);
        if (!server.listenTls(listen->address, listen->port, tls->serverConfiguration())) {
            std::fprintf(stderr, "Cannot serve on %s.\n", qPrintable(parser.value(listenOption)));
            return 1;
        }
    } else if (port < 0 || port > 65535 || !server.listen(static_cast<quint16>(port))) {
        std::fprintf(stderr, "Cannot serve on port %d.\n", port);
        return 1;
    }
    // With a store, its programs reach it over the store protocol on the same port.
    std::unique_ptr<StoreProtocolServer> storeServer;
    if (storeEngine) {
        // Kept in the backend's folder whatever kind of store is used, also when the records are
        // in PostgreSQL.
        auto writeIds = AppliedWriteIds::open(QDir(data).filePath(QStringLiteral("applied_writes.sqlite")));
        if (!writeIds.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(writeIds.error().toString()));
            return 1;
        }
        storeServer
            = std::make_unique<StoreProtocolServer>(storeEngine, backend->tokens(), writeIds.takeValue());
        // The port is already open here, but connections are only taken up once the event loop
        // runs, so an early one still finds the taker. The lambda refers to the pointer declared
        // above, which lasts until main returns.
        server.setUpgradeTaker(QString::fromLatin1(StoreProtocol::path),
            [&storeServer](QTcpSocket* socket) { storeServer->handleConnection(socket); });
    }
    // The mailed links name the port served.
    backend->webLinks().setServedPort(
        serve ? std::optional<quint16>() : std::optional<quint16>(server.port()));
    // Must follow the call above, because current() is to give the web base with the port really
    // served. Pages from that origin may then call the backend, even when it is not the server's
    // own.
    server.setTrustedOrigins({ backend->webLinks().current() });
    if (serve) {
        std::printf(
            "Serving the family on %s (listening on %s, names %s)\nCertificate SHA-256: %s\nData: %s\n"
            "Outbox: %s\n",
            qPrintable(publicUrl.toString()), qPrintable(parser.value(listenOption)),
            qPrintable(servedNames.join(QStringLiteral(", "))),
            qPrintable(ServerEndpoint::shownFingerprint(ServerEndpoint::fingerprintOf(tls->certificate()))),
            qPrintable(data), qPrintable(backend->outbox().folder()));
        // Output to a pipe or file is buffered in blocks and exec() does not return while serving,
        // so without the flush a program waiting for these lines would not see them.
        std::fflush(stdout);
        return app.exec();
    }
    // The address comes from the server, so it shows the port actually taken, followed by the path
    // of the functions base.
    std::printf("Serving the backend functions on %s%s\nData: %s\nOutbox: %s\n",
        qPrintable(server.baseUrl().toString()), qPrintable(endpoints.functionsBase.path()), qPrintable(data),
        qPrintable(backend->outbox().folder()));
    std::fflush(stdout);
    return app.exec();
}
