/*
 * Runs a throwaway PostgreSQL server for the tests of one process. The first request for the
 * shared instance finds the installed server programs, creates a cluster in a temporary folder,
 * starts it on a free loopback port and makes the store database; later requests get the same
 * cluster, or null with the reason kept for skipping. Tests then connect by connection string, add
 * databases, and empty the store tables between fixtures over connections that stay open. The
 * server is stopped when the application object is destroyed.
 */
#include "postgres_test_cluster.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>

#ifdef ZENTAVO_HAS_POSTGRES
#include "cloud_postgres/postgres_connection.h"
#endif

#include <map>

#include <unistd.h>

namespace zentavo {

namespace {

#ifdef ZENTAVO_HAS_POSTGRES
// The connections clear() empties each database on, kept open: a test that starts from an
// empty store clears before every fixture. Made before the cluster, so gone after it.
std::map<QString, std::unique_ptr<PostgresConnection>> clearingConnections;
#endif
std::unique_ptr<PostgresTestCluster> sharedCluster;
QString sharedSkipReason;
bool sharedTried = false;

const char* const kClusterDatabase = "zentavo_store";
const char* const kClusterUser = "zentavo";

void stopSharedCluster()
{
    // Runs from the application object's destructor, while QProcess can still be used to stop the
    // server. As sharedTried stays true, instance() returns null from then on.
    sharedCluster.reset();
}

} // namespace

PostgresTestCluster* PostgresTestCluster::instance()
{
    if (!sharedTried) {
        // Set before the attempt, so a failed start is not repeated for each test that asks.
        sharedTried = true;
        std::unique_ptr<PostgresTestCluster> cluster(new PostgresTestCluster());
        QString reason;
        if (cluster->start(reason)) {
            sharedCluster = std::move(cluster);
            qAddPostRoutine(stopSharedCluster);
        } else {
            sharedSkipReason = reason;
        }
    }
    return sharedCluster.get();
}

QString PostgresTestCluster::skipReason()
{
    return sharedSkipReason;
}

bool PostgresTestCluster::run(const QString& program, const QStringList& arguments, QString& output) const
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QString path = QDir(binDir_).filePath(program);
    // The server programs refuse to run as root, so root hands them to the postgres account.
    if (::geteuid() == 0) {
        process.start(QStringLiteral("runuser"),
            QStringList { QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), path }
                + arguments);
    } else {
        process.start(path, arguments);
    }
    const bool finished = process.waitForFinished(60'000);
    // Filled on failure too, with error output merged in, because start() puts it into the skip
    // reason.
    output = QString::fromLocal8Bit(process.readAll());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool PostgresTestCluster::start(QString& reason)
{
#ifndef ZENTAVO_HAS_POSTGRES
    reason = QStringLiteral("the PostgreSQL store engine is not built (no libpq)");
    return false;
#else
    QProcess config;
    config.start(QStringLiteral("pg_config"), { QStringLiteral("--bindir") });
    // When pg_config is missing or fails, binDir_ stays empty and the next check gives the skip
    // reason.
    if (config.waitForFinished(10'000) && config.exitCode() == 0) {
        binDir_ = QString::fromLocal8Bit(config.readAllStandardOutput()).trimmed();
    }
    if (binDir_.isEmpty() || !QFileInfo(QDir(binDir_).filePath(QStringLiteral("initdb"))).isExecutable()) {
        reason = QStringLiteral("PostgreSQL's server programs (initdb, pg_ctl) are not installed");
        return false;
    }
    if (::geteuid() == 0 && QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty()) {
        reason = QStringLiteral("running as root without runuser: initdb refuses root");
        return false;
    }
    folder_ = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("zentavo-pg-XXXXXX")));
    if (!folder_->isValid()) {
        reason = QStringLiteral("no temporary folder for the cluster");
        return false;
    }
    if (::geteuid() == 0) {
        // The temporary folder belongs to root and is closed to others, so initdb running as
        // postgres could not write in it otherwise.
        QProcess::execute(QStringLiteral("chown"), { QStringLiteral("postgres"), folder_->path() });
    }
    {
        // A free loopback port, given back just before the cluster takes it.
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0)) {
            reason = QStringLiteral("no free loopback port");
            return false;
        }
        port_ = probe.serverPort();
    }
    const QString data = folder_->filePath(QStringLiteral("data"));
    QString output;
    // Trust authentication is why the connection strings carry no password. The fixed encoding and
    // C locale keep sorting and text handling the same on every machine, and skipping the sync
    // saves time on data that is thrown away.
    if (!run(QStringLiteral("initdb"),
            { QStringLiteral("-D"), data, QStringLiteral("-U"), QString::fromLatin1(kClusterUser),
                QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                QStringLiteral("--locale=C"), QStringLiteral("--no-sync") },
            output)) {
        reason = QStringLiteral("initdb failed: ") + output;
        return false;
    }
    // Turning off fsync, synchronous commit and full-page writes gives up crash recovery for
    // speed, which is acceptable for a temporary cluster. Logical WAL is required for logical
    // decoding, and prepared transactions are disabled by default unless a limit above 0 is set.
    // The socket goes into the cluster's folder, so the system's usual socket directory is not
    // needed.
    const QString options
        = QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -c unix_socket_directories='%2'"
                         " -c wal_level=logical -c fsync=off -c synchronous_commit=off"
                         " -c full_page_writes=off"
                         " -c max_prepared_transactions=16")
              .arg(port_)
              .arg(folder_->path());
    // The -w flag waits until the server accepts connections, so the connection below can follow
    // directly.
    if (!run(QStringLiteral("pg_ctl"),
            { QStringLiteral("-D"), data, QStringLiteral("-o"), options, QStringLiteral("-l"),
                folder_->filePath(QStringLiteral("server.log")), QStringLiteral("-w"),
                QStringLiteral("start") },
            output)) {
        reason = QStringLiteral("the cluster does not start: ") + output;
        return false;
    }
    // Set before the remaining steps, so that if one of them fails the destructor still stops the
    // running server.
    started_ = true;
    PostgresConnection admin;
    // Connects to the built-in postgres database, since the store database does not exist yet.
    if (!admin.open(QStringLiteral("host=127.0.0.1 port=%1 user=%2 dbname=postgres")
                        .arg(port_)
                        .arg(QString::fromLatin1(kClusterUser)))) {
        reason = QStringLiteral("the cluster cannot be reached: ") + admin.lastError();
        return false;
    }
    const PostgresConnection::Result made
        = admin.exec((QByteArrayLiteral("CREATE DATABASE ") + kClusterDatabase).constData());
    if (!made.ok()) {
        reason = QStringLiteral("the test database cannot be made: ") + made.message();
        return false;
    }
    return true;
#endif
}

PostgresTestCluster::~PostgresTestCluster()
{
#ifdef ZENTAVO_HAS_POSTGRES
    // The kept connections are closed before their server stops.
    clearingConnections.clear();
#endif
    // The immediate mode skips the orderly shutdown, as the data is not needed again. Waiting for
    // the end matters: the folder is deleted after this body, and the server must no longer be
    // using it.
    if (started_) {
        QString output;
        (void)run(QStringLiteral("pg_ctl"),
            { QStringLiteral("-D"), folder_->filePath(QStringLiteral("data")), QStringLiteral("-m"),
                QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop") },
            output);
    }
}

QString PostgresTestCluster::connectionString() const
{
    return connectionString(QString::fromLatin1(kClusterDatabase));
}

QString PostgresTestCluster::connectionString(const QString& database) const
{
    // The name is inserted as it stands, without URL encoding.
    return QStringLiteral("postgresql://%1@127.0.0.1:%2/%3")
        .arg(QString::fromLatin1(kClusterUser))
        .arg(port_)
        .arg(database);
}

bool PostgresTestCluster::createDatabase(const QString& database)
{
#ifdef ZENTAVO_HAS_POSTGRES
    // Names already handled in this process need no connection.
    if (made_.contains(database)) {
        return true;
    }
    PostgresConnection admin;
    if (!admin.open(connectionString(QStringLiteral("postgres")))) {
        return false;
    }
    const PostgresConnection::Result there = admin.exec(
        "SELECT count(*) FROM pg_database WHERE datname = $1", { PostgresConnection::text(database) });
    if (!there.ok() || there.rows() != 1) {
        return false;
    }
    // A database that already exists counts as success. The name cannot be a parameter in CREATE
    // DATABASE and is joined in unquoted, so it has to be a plain lower-case identifier.
    if (there.integer(0, 0) != 1
        && !admin.control((QByteArrayLiteral("CREATE DATABASE ") + database.toUtf8()).constData())) {
        return false;
    }
    made_.insert(database);
    return true;
#else
    Q_UNUSED(database);
    return false;
#endif
}

QString PostgresTestCluster::database()
{
    return QString::fromLatin1(kClusterDatabase);
}

bool PostgresTestCluster::execute(const char* sql)
{
    return execute(database(), sql);
}

bool PostgresTestCluster::execute(const QString& database, const char* sql)
{
#ifdef ZENTAVO_HAS_POSTGRES
    PostgresConnection connection;
    // A new connection for each call, so session state such as SET or temporary tables does not
    // carry over to the next.
    return connection.open(connectionString(database)) && connection.control(sql);
#else
    Q_UNUSED(database);
    Q_UNUSED(sql);
    return false;
#endif
}

bool PostgresTestCluster::clear()
{
    return clear(QString::fromLatin1(kClusterDatabase));
}

bool PostgresTestCluster::clear(const QString& database)
{
#ifdef ZENTAVO_HAS_POSTGRES
    // On the connection kept for the database; made again once when it has gone.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A reference to the map's slot, which is created empty for a new name, so assigning to it
        // stores the connection for later calls.
        std::unique_ptr<PostgresConnection>& kept = clearingConnections[database];
        if (!kept || attempt > 0) {
            kept = std::make_unique<PostgresConnection>();
            if (!kept->open(connectionString(database))) {
                // Leaves the slot empty, so the next call opens a connection afresh.
                kept.reset();
                return false;
            }
        }
        PostgresConnection& connection = *kept;
        // One round trip to learn which of the tables are there, one or two to empty them.
        const PostgresConnection::Result tables
            = connection.exec("SELECT count(*) FILTER (WHERE tablename IN ('documents', 'field_keys')),"
                              " count(*) FILTER (WHERE tablename = 'family_shards')"
                              " FROM pg_tables WHERE schemaname = current_schema()");
        if (!tables.ok() || tables.rows() != 1) {
            // A failed query is taken as a lost connection: the first time round, the second
            // attempt replaces it; after the second, the function returns false. Failed deletes
            // below are not retried.
            continue;
        }
        // Both store tables must be there. In a new database the counts are 0 and 0, nothing is
        // deleted, and the result is still true.
        const bool store = tables.integer(0, 0) == 2;
        const bool record = tables.integer(0, 1) == 1;
        // A test's few rows are deleted faster than their tables are truncated.
        return (!store
                   || (connection.control("DELETE FROM field_keys")
                       && connection.control("DELETE FROM documents")))
            && (!record || connection.control("DELETE FROM family_shards"));
    }
    return false;
#else
    Q_UNUSED(database);
    return false;
#endif
}

} // namespace zentavo
