#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>

struct pg_conn;
struct pg_result;

namespace zentavo {

// One libpq connection to the family server's database, used by the PostgreSQL store engine.
// Every call blocks until the database answers: the server keeps the database on a fast
// network (loopback or its own rack) and each statement short, so a call costs about a
// millisecond. Parameters go as text (texts, numbers) or binary (bytea); results come in
// binary, read with the helpers below. A statement with parameters is parsed and planned
// once a connection (a named prepared statement, made again after the connection is made
// again); one without runs as it stands (BEGIN, SAVEPOINT …, texts that hold a name).
class PostgresConnection {
public:
    // A statement's result; empty when it failed (then state() and message() tell why).
    class Result {
    public:
        Result() = default;
        explicit Result(pg_result* result);
        bool ok() const { return ok_; }
        int rows() const;
        QByteArray bytes(int row, int column) const;
        QString text(int row, int column) const { return QString::fromUtf8(bytes(row, column)); }
        qint64 integer(int row, int column) const; // an int8 column
        bool isNull(int row, int column) const;
        // The SQLSTATE of a failure ("40001": the serialisable transaction must be retried).
        const QByteArray& state() const { return state_; }
        const QString& message() const { return message_; }

    private:
        std::shared_ptr<pg_result> result_;
        bool ok_ = false;
        QByteArray state_;
        QString message_;
    };
    // A parameter: text, or binary for a bytea column.
    struct Param {
        QByteArray value;
        bool binary = false;
        bool null = false;
    };
    static Param text(const QString& value) { return Param { value.toUtf8(), false, false }; }
    static Param number(qint64 value) { return Param { QByteArray::number(value), false, false }; }
    static Param blob(const QByteArray& value) { return Param { value, true, false }; }

    PostgresConnection() = default;
    ~PostgresConnection();
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    // Connects with a connection string ("postgresql://user@host:port/database" or key=value
    // pairs); false with lastError() on a failure.
    bool open(const QString& connectionString);
    bool isOpen() const;
    const QString& lastError() const { return lastError_; }

    Result exec(const char* sql, const QList<Param>& params = {});
    // A statement of a pipeline.
    struct Statement {
        const char* sql = nullptr;
        QList<Param> params;
    };
    // Sends every statement before reading any answer (libpq's pipeline mode), so a run of
    // statements that do not depend on each other's answers costs one round trip instead of
    // one each. One result a statement, in order; after the first failure the later ones are
    // not run and read as failed. Inside a transaction the failure leaves it aborted, as
    // exec() does.
    QList<Result> pipeline(const QList<Statement>& statements);
    // A statement without parameters or result (BEGIN, COMMIT, SAVEPOINT …); true when it ran.
    bool control(const char* sql);

    // Texts of statements kept prepared at most; later ones are parsed each time.
    static constexpr qsizetype preparedKeep = 256;
    // How many statement texts this connection holds prepared.
    qsizetype preparedCount() const { return prepared_.size(); }
    // How many times the connection waited for the database's answer (an exec, a pipeline).
    quint64 roundTrips() const { return roundTrips_; }

private:
    // The prepared name of a statement with parameters, made when missing; empty when it runs
    // unprepared. fresh tells that it still has to be prepared.
    QByteArray preparedName(const char* sql, qsizetype params, bool& fresh);
    void reset();

    pg_conn* connection_ = nullptr;
    QString lastError_;
    // Statement text to its prepared name, for this connection's session; pending_: those
    // sent to be prepared whose answer has not been read.
    QHash<QByteArray, QByteArray> prepared_;
    QHash<QByteArray, QByteArray> pending_;
    quint64 nextPrepared_ = 0;
    quint64 roundTrips_ = 0;
};

} // namespace zentavo
