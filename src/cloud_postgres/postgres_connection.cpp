/*
 * Runs SQL over one blocking libpq connection and hands back results that own their data. exec()
 * sends one statement and pipeline() a run of them; both turn the parameters into libpq's arrays
 * and ask preparedName() whether the text runs under a prepared name. A new text waits in pending_
 * until the database has answered its preparation, then moves to prepared_. When the connection is
 * lost, reset() forgets both tables and reconnects, but the failed statement is not repeated: the
 * caller sees the failure and decides.
 */
#include "cloud_postgres/postgres_connection.h"

#include <libpq-fe.h>

#include <QtEndian>

#include <optional>
#include <vector>

namespace zentavo {

// Takes ownership of the libpq result; copies of a Result share it and the last one calls PQclear,
// which accepts null. A null stands for a statement that got no answer and reads as a failure with
// no SQLSTATE.
PostgresConnection::Result::Result(pg_result* result)
    : result_(result, PQclear)
{
    const ExecStatusType status = result != nullptr ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    // A statement skipped after an earlier failure in a pipeline has the status
    // PGRES_PIPELINE_ABORTED, so it reads as failed here too.
    ok_ = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!ok_) {
        if (result != nullptr) {
            // Errors raised by libpq itself carry no SQLSTATE, so state_ can stay empty on a
            // failure.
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
    // Copies the cell by its length, because binary data may hold zero bytes. A null cell gives an
    // empty array; isNull() tells the two apart.
    return QByteArray(PQgetvalue(result_.get(), row, column), PQgetlength(result_.get(), row, column));
}

qint64 PostgresConnection::Result::integer(int row, int column) const
{
    // A binary int8 has eight bytes, highest first: 00 00 00 00 00 00 01 02 is 258. A null cell
    // has length 0 and an int4 has 4, so both read as 0.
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
    prepared_.clear();
    pending_.clear();
    connection_ = PQconnectdb(connectionString.toUtf8().constData());
    if (PQstatus(connection_) != CONNECTION_OK) {
        // PQconnectdb returns an object even when connecting fails. The message lives in it, so it
        // is read before PQfinish. The null left behind makes exec() answer with failed results.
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

namespace {

struct PostgresParamArrays {
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;

    explicit PostgresParamArrays(const QList<PostgresConnection::Param>& params)
    {
        values.reserve(static_cast<size_t>(params.size()));
        lengths.reserve(static_cast<size_t>(params.size()));
        formats.reserve(static_cast<size_t>(params.size()));
        for (const PostgresConnection::Param& param : params) {
            // Points into the caller's list, which must outlive these arrays. libpq ignores the
            // length of a text value and relies on its terminating zero.
            values.push_back(param.null ? nullptr : param.value.constData());
            lengths.push_back(static_cast<int>(param.value.size()));
            formats.push_back(param.binary ? 1 : 0);
        }
    }
};

} // namespace

QByteArray PostgresConnection::preparedName(const char* sql, qsizetype params, bool& fresh)
{
    fresh = false;
    if (params == 0) {
        return {};
    }
    const QByteArray text = QByteArray::fromRawData(sql, static_cast<qsizetype>(qstrlen(sql)));
    if (const auto known = prepared_.constFind(text); known != prepared_.constEnd()) {
        return *known;
    }
    // A text that occurs twice in one pipeline is prepared once: the second use finds the name
    // here and is queued behind the preparation.
    if (const auto sent = pending_.constFind(text); sent != pending_.constEnd()) {
        return *sent;
    }
    // Past the limit a new text gets no name and runs unprepared: with 256 texts held, the 257th
    // does, while those already held keep theirs.
    if (prepared_.size() + pending_.size() >= preparedKeep) {
        return {};
    }
    fresh = true;
    const QByteArray name = QByteArrayLiteral("zs") + QByteArray::number(++nextPrepared_);
    pending_.insert(QByteArray(sql), name); // a deep copy: the key outlives the caller's text
    return name;
}

void PostgresConnection::reset()
{
    // A new session holds none of the old one's prepared statements.
    prepared_.clear();
    pending_.clear();
    PQreset(connection_);
}

PostgresConnection::Result PostgresConnection::exec(const char* sql, const QList<Param>& params)
{
    if (connection_ == nullptr) {
        return Result(nullptr);
    }
    ++roundTrips_;
    const PostgresParamArrays arrays(params);
    const int count = static_cast<int>(params.size());
    bool fresh = false;
    const QByteArray name = preparedName(sql, params.size(), fresh);
    std::optional<Result> result;
    if (name.isEmpty()) {
        result.emplace(PQexecParams(connection_, sql, count, nullptr, arrays.values.data(),
            arrays.lengths.data(), arrays.formats.data(), 1));
    } else {
        // The first use costs two round trips, preparing and running; later ones cost one.
        if (fresh) {
            ++roundTrips_;
            Result made(PQprepare(connection_, name.constData(), sql, count, nullptr));
            const QByteArray text = QByteArray::fromRawData(sql, static_cast<qsizetype>(qstrlen(sql)));
            // Keeps a share of the stored key, which owns its bytes; text only views the caller's
            // sql and must not end up in prepared_.
            const QByteArray key = pending_.constFind(text).key();
            pending_.remove(text);
            if (!made.ok()) {
                result.emplace(std::move(made));
            } else {
                prepared_.insert(key, name);
            }
        }
        if (!result.has_value()) {
            result.emplace(PQexecPrepared(connection_, name.constData(), count, arrays.values.data(),
                arrays.lengths.data(), arrays.formats.data(), 1));
        }
    }
    if (!result->ok() && PQstatus(connection_) != CONNECTION_OK) {
        // A lost connection is made again once, for the next statement (the failed one's
        // transaction is gone with it).
        reset();
    }
    return *result;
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
    ++roundTrips_;
    // What was sent, in order: a statement, or the preparing of its text just before it.
    struct Sent {
        qsizetype statement = 0;
        QByteArray prepared; // the text prepared, for a preparing
    };
    std::vector<Sent> sent;
    sent.reserve(static_cast<size_t>(statements.size()));
    for (qsizetype i = 0; i < statements.size(); ++i) {
        const Statement& statement = statements.at(i);
        // libpq writes the values into its send buffer before each call returns, so the arrays
        // need to last only for this round.
        const PostgresParamArrays arrays(statement.params);
        const int count = static_cast<int>(statement.params.size());
        bool fresh = false;
        const QByteArray name = preparedName(statement.sql, statement.params.size(), fresh);
        if (fresh) {
            if (PQsendPrepare(connection_, name.constData(), statement.sql, count, nullptr) != 1) {
                break;
            }
            // With BEGIN and then a new text with parameters, sent holds {0}, {1, text}, {1}:
            // three answers for two statements.
            sent.push_back(Sent { i, QByteArray(statement.sql) });
        }
        const int queued = name.isEmpty()
            ? PQsendQueryParams(connection_, statement.sql, count, nullptr, arrays.values.data(),
                arrays.lengths.data(), arrays.formats.data(), 1)
            : PQsendQueryPrepared(connection_, name.constData(), count, arrays.values.data(),
                arrays.lengths.data(), arrays.formats.data(), 1);
        if (queued != 1) {
            break;
        }
        sent.push_back(Sent { i, {} });
    }
    std::vector<std::optional<Result>> answers(static_cast<size_t>(statements.size()));
    bool lost = PQpipelineSync(connection_) != 1;
    for (size_t i = 0; i < sent.size() && !lost; ++i) {
        pg_result* result = PQgetResult(connection_);
        if (result == nullptr) {
            lost = true;
            break;
        }
        Result answer(result);
        // Each statement's results end with a null.
        while (pg_result* extra = PQgetResult(connection_)) {
            PQclear(extra);
        }
        std::optional<Result>& slot = answers[static_cast<size_t>(sent[i].statement)];
        if (!sent[i].prepared.isNull()) {
            const QByteArray name = pending_.take(sent[i].prepared);
            if (answer.ok()) {
                prepared_.insert(sent[i].prepared, name);
            } else {
                slot = std::move(answer); // the statement fails as its text does
            }
        } else if (!slot.has_value()) {
            // The slot is still empty unless the preparation failed, and that error tells more
            // than the skipped statement's own.
            slot = std::move(answer);
        }
    }
    pending_.clear(); // preparings not answered are not known to be made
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
    // Statements not sent or not answered become failed results, so callers can index the list by
    // statement.
    for (std::optional<Result>& answer : answers) {
        results.append(answer.has_value() ? std::move(*answer) : Result(nullptr));
    }
    if (PQexitPipelineMode(connection_) != 1 || PQstatus(connection_) != CONNECTION_OK) {
        // As exec(): a lost or confused connection is made again once, for the next statement.
        reset();
    }
    return results;
}

bool PostgresConnection::control(const char* sql)
{
    return exec(sql).ok();
}

} // namespace zentavo
