#pragma once

#include "foundation/timer_handle.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct pg_conn;
class QSocketNotifier;

namespace zentavo {

// The committed changes of the documents table, read from the database's logical decoding
// (a replication slot of the pgoutput plug-in) over a replication connection, in commit order.
// The connection is read without blocking, when its socket is readable (a socket notifier on
// the event loop); each committed transaction is handed to the receiver whole. The slot's
// confirmed position moves only as far as the owner confirms (confirm()), so what was not yet
// delivered is sent again after a restart or a lost connection. A lost connection is made
// again on its own, a little later each time.
class PostgresChangeStream : public QObject {
    Q_OBJECT
public:
    // The publication the slot reads: the documents table.
    static constexpr const char* publication = "zentavo_documents";
    // A transactional message the engine writes before a delete: the deleted version, which
    // the table's row no longer holds.
    static constexpr const char* versionPrefix = "zentavo.version";

    struct Change {
        QString account;
        QString collectionPath;
        QString id;
        qint64 version = 0; // 0: not known (a row deleted by another writer than the engine)
        std::optional<QByteArray> data; // the stored form; none for a delete
        bool dataLeftOut = false; // kept out of line and unchanged: the stream does not repeat it
    };
    struct Transaction {
        quint64 endLsn = 0;
        QList<Change> changes;
        bool truncated = false; // the table was emptied: what changed is not known
    };
    using Receiver = std::function<void(const Transaction&)>;

    // Tries to connect again after this long, doubled after each failure up to the longest.
    static constexpr qint64 retryFirstMs = 100;
    static constexpr qint64 retryLongestMs = 5000;
    // The confirmed position is told the database at most this often.
    static constexpr qint64 statusDelayMs = 50;

    PostgresChangeStream(
        QString connectionString, QString slot, Receiver receiver, QObject* parent = nullptr);
    ~PostgresChangeStream() override;

    // Connects and starts streaming from the slot's confirmed position; on a failure tries
    // again later. True when it streams now.
    bool start();
    bool isStreaming() const { return connection_ != nullptr; }
    // Everything up to lsn was delivered: the slot may move there.
    void confirm(quint64 lsn);
    quint64 confirmed() const { return confirmed_; }
    const QString& lastError() const { return lastError_; }

    // "X/Y", as PostgreSQL writes positions in the log.
    static std::optional<quint64> parseLsn(const QString& text);

private:
    struct Relation {
        bool documents = false;
        int account = -1;
        int coll = -1;
        int id = -1;
        int version = -1;
        int data = -1;
    };
    struct Column {
        enum class Kind { Null, LeftOut, Value } kind = Kind::Null;
        QByteArray value;
    };
    class Reader;

    void readable();
    void writable();
    // False when the message is damaged.
    bool handleCopyData(const QByteArray& message);
    bool handleDecoded(Reader& reader);
    static bool readTuple(Reader& reader, QList<Column>& columns);
    bool changeFrom(const Relation& relation, const QList<Column>& columns, bool deleted, Change& change);
    void sendStatus(bool replyRequested);
    void lost(const QString& why);
    void close();

    QString connectionString_;
    QString slot_;
    Receiver receiver_;
    pg_conn* connection_ = nullptr;
    std::unique_ptr<QSocketNotifier> readNotifier_;
    std::unique_ptr<QSocketNotifier> writeNotifier_;
    TimerHandle retry_;
    TimerHandle status_;
    qint64 retryMs_ = retryFirstMs;
    QString lastError_;
    bool warned_ = false;

    QHash<quint32, Relation> relations_;
    std::optional<Transaction> open_;
    qint64 deletedVersion_ = 0;
    quint64 received_ = 0; // the end of the last transaction received
    quint64 confirmed_ = 0;
};

} // namespace zentavo
