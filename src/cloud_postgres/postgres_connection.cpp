#include "cloud_postgres/postgres_connection.h"

#include <libpq-fe.h>

#include <QtEndian>

#include <vector>

namespace zentavo {

PostgresConnection::Result::Result(pg_result* result)
    : result_(result, PQclear)
{
    const ExecStatusType status = result != nullptr ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    ok_ = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!ok_) {
        if (result != nullptr) {
            if (const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE)) {
                state_ = QByteArray(state);
            }
            message_ = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
        } else {
            message_ = QStringLiteral("The database connection is lost");
        }
    }
}

int PostgresConnection::Result::rows() const
{
    return ok_ ? PQntuples(result_.get()) : 0;
}

QByteArray PostgresConnection::Result::bytes(int row, int column) const
{
    return QByteArray(PQgetvalue(result_.get(), row, column), PQgetlength(result_.get(), row, column));
}

qint64 PostgresConnection::Result::integer(int row, int column) const
{
    if (PQgetlength(result_.get(), row, column) != 8) {
        return 0;
    }
    return qFromBigEndian<qint64>(PQgetvalue(result_.get(), row, column));
}

bool PostgresConnection::Result::isNull(int row, int column) const
{
    return PQgetisnull(result_.get(), row, column) != 0;
}

PostgresConnection::~PostgresConnection()
{
    if (connection_ != nullptr) {
        PQfinish(connection_);
    }
}

bool PostgresConnection::open(const QString& connectionString)
{
    if (connection_ != nullptr) {
        PQfinish(connection_);
    }
    connection_ = PQconnectdb(connectionString.toUtf8().constData());
    if (PQstatus(connection_) != CONNECTION_OK) {
        lastError_ = QString::fromUtf8(PQerrorMessage(connection_)).trimmed();
        PQfinish(connection_);
        connection_ = nullptr;
        return false;
    }
    // The store's notices (an existing table at set-up) are of no use to the server's log.
    PQsetNoticeProcessor(
        connection_, [](void*, const char*) {}, nullptr);
    return true;
}

bool PostgresConnection::isOpen() const
{
    return connection_ != nullptr && PQstatus(connection_) == CONNECTION_OK;
}

PostgresConnection::Result PostgresConnection::exec(const char* sql, const QList<Param>& params)
{
    if (connection_ == nullptr) {
        return Result(nullptr);
    }
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    values.reserve(static_cast<size_t>(params.size()));
    for (const Param& param : params) {
        values.push_back(param.null ? nullptr : param.value.constData());
        lengths.push_back(static_cast<int>(param.value.size()));
        formats.push_back(param.binary ? 1 : 0);
    }
    Result result(PQexecParams(connection_, sql, static_cast<int>(params.size()), nullptr, values.data(),
        lengths.data(), formats.data(), 1));
    if (!result.ok() && PQstatus(connection_) != CONNECTION_OK) {
        // A lost connection is made again once, for the next statement (the failed one's
        // transaction is gone with it).
        PQreset(connection_);
    }
    return result;
}

QList<PostgresConnection::Result> PostgresConnection::pipeline(const QList<Statement>& statements)
{
    QList<Result> results;
    results.reserve(statements.size());
    if (connection_ == nullptr || PQenterPipelineMode(connection_) != 1) {
        // No pipeline (no connection, or one busy): the statements one by one, to the first failure.
        for (const Statement& statement : statements) {
            results.append(results.isEmpty() || results.constLast().ok()
                    ? exec(statement.sql, statement.params)
                    : Result(nullptr));
        }
        return results;
    }
    qsizetype sent = 0;
    for (const Statement& statement : statements) {
        std::vector<const char*> values;
        std::vector<int> lengths;
        std::vector<int> formats;
        values.reserve(static_cast<size_t>(statement.params.size()));
        for (const Param& param : statement.params) {
            values.push_back(param.null ? nullptr : param.value.constData());
            lengths.push_back(static_cast<int>(param.value.size()));
            formats.push_back(param.binary ? 1 : 0);
        }
        if (PQsendQueryParams(connection_, statement.sql, static_cast<int>(statement.params.size()), nullptr,
                values.data(), lengths.data(), formats.data(), 1)
            != 1) {
            break;
        }
        ++sent;
    }
    bool lost = PQpipelineSync(connection_) != 1;
    for (qsizetype i = 0; i < sent && !lost; ++i) {
        pg_result* result = PQgetResult(connection_);
        if (result == nullptr) {
            lost = true;
            break;
        }
        results.append(Result(result));
        // Each statement's results end with a null.
        while (pg_result* extra = PQgetResult(connection_)) {
            PQclear(extra);
        }
    }
    if (!lost) {
        // The sync's own result ends the pipeline.
        while (pg_result* result = PQgetResult(connection_)) {
            const bool synced = PQresultStatus(result) == PGRES_PIPELINE_SYNC;
            PQclear(result);
            if (synced) {
                break;
            }
        }
    }
    while (results.size() < statements.size()) {
        results.append(Result(nullptr));
    }
    if (PQexitPipelineMode(connection_) != 1 || PQstatus(connection_) != CONNECTION_OK) {
        // As exec(): a lost or confused connection is made again once, for the next statement.
        PQreset(connection_);
    }
    return results;
}

bool PostgresConnection::control(const char* sql)
{
    return exec(sql).ok();
}

} // namespace zentavo
