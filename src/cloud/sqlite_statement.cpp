/*
 * Owns one SQLite statement handle from prepare to finalize. The constructor records the prepare
 * result, the bind calls fill parameters and return the statement so that calls chain, and step()
 * or run() then executes it. The column readers look at the row the last step() left, so they make
 * sense only after SQLITE_ROW. Moving hands the handle over and leaves null behind, which keeps it
 * from being finalized twice.
 */
#include "cloud/sqlite_statement.h"

#include <sqlite3.h>

#include <utility>

namespace zentavo {

SqliteStatement::SqliteStatement(sqlite3* db, const QByteArray& sql)
{
    prepareResult_
        = sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &statement_, nullptr);
    if (prepareResult_ != SQLITE_OK) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    }
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr))
    , prepareResult_(other.prepareResult_)
{
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept
{
    // Assigning a statement to itself must do nothing: the finalize below would destroy the handle
    // it is about to keep.
    if (this != &other) {
        sqlite3_finalize(statement_);
        statement_ = std::exchange(other.statement_, nullptr);
        prepareResult_ = other.prepareResult_;
    }
    return *this;
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(statement_);
}

SqliteStatement& SqliteStatement::reset()
{
    // sqlite3_reset alone keeps the bindings. Clearing them turns parameters that are not bound
    // again into NULL and drops pointers left by bindUnowned().
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, qint64 value)
{
    sqlite3_bind_int64(statement_, index, value);
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, const QByteArray& blob)
{
    sqlite3_bind_blob64(
        statement_, index, blob.constData(), static_cast<sqlite3_uint64>(blob.size()), SQLITE_TRANSIENT);
    return *this;
}

SqliteStatement& SqliteStatement::bindText(int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // utf8 dies when this method returns, so SQLite must take its own copy (SQLITE_TRANSIENT).
    sqlite3_bind_text64(statement_, index, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()),
        SQLITE_TRANSIENT, SQLITE_UTF8);
    return *this;
}

SqliteStatement& SqliteStatement::bindUnowned(int index, QByteArrayView bytes)
{
    // A null pointer would bind SQL NULL: an empty blob stays a blob.
    static const char empty = 0;
    sqlite3_bind_blob64(statement_, index, bytes.isNull() ? &empty : bytes.data(),
        static_cast<sqlite3_uint64>(bytes.size()), SQLITE_STATIC);
    return *this;
}

SqliteStatement& SqliteStatement::bindUnownedText(int index, QByteArrayView utf8)
{
    static const char empty = 0;
    sqlite3_bind_text64(statement_, index, utf8.isNull() ? &empty : utf8.data(),
        static_cast<sqlite3_uint64>(utf8.size()), SQLITE_STATIC, SQLITE_UTF8);
    return *this;
}

int SqliteStatement::step()
{
    return sqlite3_step(statement_);
}

int SqliteStatement::run()
{
    // Starts as SQLITE_ROW to enter the loop. Rows are stepped over unread, and the loop ends on
    // SQLITE_DONE or an error.
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW) {
        rc = sqlite3_step(statement_);
    }
    return rc;
}

qint64 SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

QByteArray SqliteStatement::blob(int column) const
{
    // The pointer is fetched before the size, as the fetch may convert the value. A NULL column
    // gives a null pointer and size 0, hence an empty array.
    const void* data = sqlite3_column_blob(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    return QByteArray(static_cast<const char*>(data), size);
}

QByteArrayView SqliteStatement::blobView(int column) const
{
    const void* data = sqlite3_column_blob(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    return QByteArrayView(static_cast<const char*>(data), size);
}

QString SqliteStatement::text(int column) const
{
    // Asking for text first makes SQLite convert to UTF-8, so the size below counts UTF-8 bytes.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    return QString::fromUtf8(data, size);
}

bool SqliteStatement::isNull(int column) const
{
    // Tells NULL from a stored 0 or empty text, which integer() and text() return alike.
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

} // namespace zentavo
