#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace zentavo {

// A prepared SQLite statement: bind by 1-based index, step, read columns. Reset on reuse.
class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3* db, const QByteArray& sql);
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement();

    bool isValid() const { return statement_ != nullptr; }
    int prepareResult() const { return prepareResult_; }

    SqliteStatement& reset();
    SqliteStatement& bind(int index, qint64 value);
    SqliteStatement& bind(int index, const QByteArray& blob);
    SqliteStatement& bindText(int index, const QString& text);
    // Bytes (or UTF-8 text) bound without a copy: they must stay alive and unchanged until
    // the statement is reset.
    SqliteStatement& bindUnowned(int index, QByteArrayView bytes);
    SqliteStatement& bindUnownedText(int index, QByteArrayView utf8);

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    // Steps to the end; the last result code.
    int run();

    qint64 integer(int column) const;
    QByteArray blob(int column) const;
    // The column's bytes without a copy, valid until the next step or reset.
    QByteArrayView blobView(int column) const;
    QString text(int column) const;
    bool isNull(int column) const;

private:
    sqlite3_stmt* statement_ = nullptr;
    int prepareResult_ = 0;
};

} // namespace zentavo
