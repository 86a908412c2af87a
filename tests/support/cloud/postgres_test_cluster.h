#pragma once

#include <QSet>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace zentavo {

// A PostgreSQL cluster of the test process's own: made with initdb in a temporary folder,
// listening on a free loopback port with wal_level=logical (and prepared transactions, for
// commits across databases), started with pg_ctl on first use and stopped when the process
// ends, so a test executable starts one cluster whatever number of tests use it. As root (CI)
// the cluster's programs run as the "postgres" user through runuser, since initdb refuses
// root. Durability is traded for speed (no fsync): a test's data need not survive a power cut.
class PostgresTestCluster {
public:
    // The process's cluster, started now if it is not yet; null when PostgreSQL is absent or
    // does not start (skipReason() says why).
    static PostgresTestCluster* instance();
    static QString skipReason();

    // The name of the cluster's test database.
    static QString database();
    // A connection string to the cluster's test database, or to another database of it.
    QString connectionString() const;
    QString connectionString(const QString& database) const;
    // Makes another database on the cluster (a shard) unless it is there; true when it is.
    bool createDatabase(const QString& database);
    // Empties the store's tables (and the record of the families' shards), for a test that
    // wants a fresh store; true when it could.
    bool clear();
    bool clear(const QString& database);
    // Runs a statement on the test database behind the engine's back; true when it ran.
    bool execute(const char* sql);
    bool execute(const QString& database, const char* sql);

    ~PostgresTestCluster();

private:
    PostgresTestCluster() = default;
    bool start(QString& reason);
    // Runs one of the cluster's programs (as the postgres user when root); true on exit 0.
    bool run(const QString& program, const QStringList& arguments, QString& output) const;

    QString binDir_;
    std::unique_ptr<QTemporaryDir> folder_;
    quint16 port_ = 0;
    bool started_ = false;
    QSet<QString> made_; // the databases createDatabase() made or found
};

} // namespace zentavo
