#include "cloud_postgres/postgres_change_stream.h"

#include "foundation/clock_source.h"

#include <libpq-fe.h>

#include <QSocketNotifier>
#include <QtEndian>

#include <algorithm>

namespace zentavo {

namespace {

// Microseconds from the Unix epoch to PostgreSQL's (2000-01-01), for the status messages.
constexpr qint64 kPostgresEpochMs = 946684800000LL;

QByteArray streamQuoted(const QString& text)
{
    QByteArray quoted = text.toUtf8();
    quoted.replace('\'', "''");
    return '\'' + quoted + '\'';
}

} // namespace

// Reads the big-endian fields of a message, failing (not throwing) past its end.
class PostgresChangeStream::Reader {
public:
    explicit Reader(const QByteArray& bytes)
        : bytes_(bytes)
    {
    }
    bool ok() const { return ok_; }
    bool atEnd() const { return at_ >= bytes_.size(); }
    char byte()
    {
        if (!take(1)) {
            return 0;
        }
        return bytes_.at(at_ - 1);
    }
    template <class T> T integer()
    {
        if (!take(sizeof(T))) {
            return 0;
        }
        return qFromBigEndian<T>(bytes_.constData() + at_ - sizeof(T));
    }
    QByteArray bytes(qint64 length)
    {
        if (length < 0 || !take(length)) {
            return {};
        }
        return bytes_.mid(at_ - length, length);
    }
    QByteArray text() // zero-terminated
    {
        const qsizetype end = bytes_.indexOf('\0', at_);
        if (!ok_ || end < 0) {
            ok_ = false;
            return {};
        }
        QByteArray value = bytes_.mid(at_, end - at_);
        at_ = end + 1;
        return value;
    }

private:
    bool take(qint64 length)
    {
        if (!ok_ || at_ + length > bytes_.size()) {
            ok_ = false;
            return false;
        }
        at_ += length;
        return true;
    }
    const QByteArray& bytes_;
    qsizetype at_ = 0;
    bool ok_ = true;
};

PostgresChangeStream::PostgresChangeStream(
    QString connectionString, QString slot, Receiver receiver, QObject* parent)
    : QObject(parent)
    , connectionString_(std::move(connectionString))
    , slot_(std::move(slot))
    , receiver_(std::move(receiver))
{
}

PostgresChangeStream::~PostgresChangeStream()
{
    if (connection_ != nullptr) {
        // Tell the database the last delivered position before going.
        PQsetnonblocking(connection_, 0);
        sendStatus(false);
    }
    close();
}

std::optional<quint64> PostgresChangeStream::parseLsn(const QString& text)
{
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    if (slash <= 0) {
        return std::nullopt;
    }
    bool highOk = false;
    bool lowOk = false;
    const quint64 high = text.left(slash).toULongLong(&highOk, 16);
    const quint64 low = text.mid(slash + 1).toULongLong(&lowOk, 16);
    if (!highOk || !lowOk || high > 0xffffffffULL || low > 0xffffffffULL) {
        return std::nullopt;
    }
    return (high << 32) | low;
}

bool PostgresChangeStream::start()
{
    retry_.cancel();
    close();
    const QByteArray dsn = connectionString_.toUtf8();
    const char* keys[] = { "dbname", "replication", nullptr };
    const char* values[] = { dsn.constData(), "database", nullptr };
    connection_ = PQconnectdbParams(keys, values, 1);
    if (PQstatus(connection_) != CONNECTION_OK) {
        lost(QString::fromUtf8(PQerrorMessage(connection_)).trimmed());
        return false;
    }
    PQsetNoticeProcessor(
        connection_, [](void*, const char*) {}, nullptr);
    // From the slot's confirmed position (0/0): what was delivered before is not sent again.
    const QByteArray command = "START_REPLICATION SLOT \"" + slot_.toUtf8().replace('"', "\"\"")
        + "\" LOGICAL 0/0 (proto_version '1', publication_names "
        + streamQuoted(QString::fromLatin1(publication)) + ", messages 'true')";
    PGresult* started = PQexec(connection_, command.constData());
    const bool copying = PQresultStatus(started) == PGRES_COPY_BOTH;
    const QString why = QString::fromUtf8(PQresultErrorMessage(started)).trimmed();
    PQclear(started);
    if (!copying) {
        lost(why);
        return false;
    }
    PQsetnonblocking(connection_, 1);
    readNotifier_ = std::make_unique<QSocketNotifier>(PQsocket(connection_), QSocketNotifier::Read);
    connect(readNotifier_.get(), &QSocketNotifier::activated, this, [this]() { readable(); });
    writeNotifier_ = std::make_unique<QSocketNotifier>(PQsocket(connection_), QSocketNotifier::Write);
    writeNotifier_->setEnabled(false);
    connect(writeNotifier_.get(), &QSocketNotifier::activated, this, [this]() { writable(); });
    retryMs_ = retryFirstMs;
    if (warned_) {
        qInfo("The database's change stream is read again (slot %s)", qPrintable(slot_));
        warned_ = false;
    }
    // Data may already wait in libpq's buffer, read with the command's answer.
    QMetaObject::invokeMethod(
        this,
        [this]() {
            if (connection_ != nullptr) {
                readable();
            }
        },
        Qt::QueuedConnection);
    return true;
}

void PostgresChangeStream::close()
{
    readNotifier_.reset();
    writeNotifier_.reset();
    status_.cancel();
    if (connection_ != nullptr) {
        PQfinish(connection_);
        connection_ = nullptr;
    }
    relations_.clear();
    open_.reset();
    deletedVersion_ = 0;
}

void PostgresChangeStream::lost(const QString& why)
{
    lastError_ = why;
    close();
    // A slot still held by a consumer that just went (a server restarting) is the usual
    // reason at first: that is worth no warning; a stream still missing later is.
    if (!warned_ && retryMs_ >= retryLongestMs) {
        qWarning(
            "The database's change stream cannot be read (slot %s): %s", qPrintable(slot_), qPrintable(why));
        warned_ = true;
    }
    retry_ = ClockSource::singleShot(retryMs_, this, [this]() { start(); });
    retryMs_ = std::min(retryMs_ * 2, retryLongestMs);
}

void PostgresChangeStream::readable()
{
    if (PQconsumeInput(connection_) == 0) {
        lost(QString::fromUtf8(PQerrorMessage(connection_)).trimmed());
        return;
    }
    for (;;) {
        char* buffer = nullptr;
        const int length = PQgetCopyData(connection_, &buffer, 1);
        if (length == 0) {
            return; // nothing more for now
        }
        if (length < 0) {
            QString why = QString::fromUtf8(PQerrorMessage(connection_)).trimmed();
            if (length == -1) {
                PGresult* ended = PQgetResult(connection_);
                why = QStringLiteral("The database ended the stream: ")
                    + QString::fromUtf8(PQresultErrorMessage(ended)).trimmed();
                PQclear(ended);
            }
            lost(why);
            return;
        }
        const QByteArray message(buffer, length);
        PQfreemem(buffer);
        if (!handleCopyData(message)) {
            lost(QStringLiteral("A damaged message in the change stream"));
            return;
        }
        if (connection_ == nullptr) {
            return; // closed by what the receiver did
        }
    }
}

void PostgresChangeStream::writable()
{
    if (connection_ == nullptr) {
        return;
    }
    const int flushed = PQflush(connection_);
    if (flushed < 0) {
        lost(QString::fromUtf8(PQerrorMessage(connection_)).trimmed());
        return;
    }
    writeNotifier_->setEnabled(flushed == 1);
}

bool PostgresChangeStream::handleCopyData(const QByteArray& message)
{
    Reader reader(message);
    const char kind = reader.byte();
    if (kind == 'w') {
        reader.integer<quint64>(); // where the data starts
        reader.integer<quint64>(); // the end of the log on the server
        reader.integer<qint64>(); // when it was sent
        return reader.ok() && handleDecoded(reader);
    }
    if (kind == 'k') {
        const quint64 walEnd = reader.integer<quint64>();
        reader.integer<qint64>();
        const bool reply = reader.byte() != 0;
        if (!reader.ok()) {
            return false;
        }
        // With nothing received left undelivered, the slot may follow the server's log (so it
        // keeps no log the documents never needed).
        if (!open_.has_value() && confirmed_ >= received_ && walEnd > confirmed_) {
            confirmed_ = walEnd;
            received_ = walEnd;
        }
        if (reply) {
            sendStatus(false);
        }
        return true;
    }
    return reader.ok();
}

bool PostgresChangeStream::readTuple(Reader& reader, QList<Column>& columns)
{
    const int count = reader.integer<qint16>();
    columns.clear();
    for (int i = 0; i < count && reader.ok(); ++i) {
        Column column;
        switch (reader.byte()) {
        case 'n':
            break;
        case 'u':
            column.kind = Column::Kind::LeftOut;
            break;
        case 't':
        case 'b':
            column.kind = Column::Kind::Value;
            column.value = reader.bytes(reader.integer<qint32>());
            break;
        default:
            return false;
        }
        columns.append(std::move(column));
    }
    return reader.ok();
}

bool PostgresChangeStream::changeFrom(
    const Relation& relation, const QList<Column>& columns, bool deleted, Change& change)
{
    const auto value = [&columns](int index) -> const Column* {
        return index >= 0 && index < columns.size() ? &columns.at(index) : nullptr;
    };
    const Column* account = value(relation.account);
    const Column* coll = value(relation.coll);
    const Column* id = value(relation.id);
    if (account == nullptr || coll == nullptr || id == nullptr || coll->kind != Column::Kind::Value
        || id->kind != Column::Kind::Value) {
        return false;
    }
    change.account = QString::fromUtf8(account->value);
    change.collectionPath = QString::fromUtf8(coll->value);
    change.id = QString::fromUtf8(id->value);
    if (deleted) {
        change.version = deletedVersion_;
        deletedVersion_ = 0;
        return true;
    }
    const Column* version = value(relation.version);
    const Column* data = value(relation.data);
    if (version == nullptr || data == nullptr || version->kind != Column::Kind::Value) {
        return false;
    }
    change.version = version->value.toLongLong();
    if (data->kind == Column::Kind::LeftOut) {
        change.dataLeftOut = true;
        return true;
    }
    // A bytea in the text form: "\x" and hexadecimal digits.
    if (data->kind != Column::Kind::Value || !data->value.startsWith("\\x")) {
        return false;
    }
    change.data = QByteArray::fromHex(data->value.mid(2));
    return true;
}

bool PostgresChangeStream::handleDecoded(Reader& reader)
{
    const char kind = reader.byte();
    switch (kind) {
    case 'B':
        open_ = Transaction {};
        deletedVersion_ = 0;
        return reader.ok();
    case 'C': {
        reader.byte(); // flags
        reader.integer<quint64>(); // the commit's position
        const quint64 end = reader.integer<quint64>();
        if (!reader.ok() || !open_.has_value()) {
            return false;
        }
        Transaction committed = std::move(*open_);
        open_.reset();
        committed.endLsn = end;
        received_ = std::max(received_, end);
        if (end <= confirmed_) {
            return true; // delivered before the connection was made again
        }
        if (committed.changes.isEmpty() && !committed.truncated) {
            confirmed_ = end; // nothing of the documents: nothing to wait for
            return true;
        }
        receiver_(committed);
        return true;
    }
    case 'R': {
        const quint32 oid = reader.integer<quint32>();
        reader.text(); // schema
        const QByteArray name = reader.text();
        reader.byte(); // replica identity
        const int count = reader.integer<qint16>();
        Relation relation;
        relation.documents = name == "documents";
        for (int i = 0; i < count && reader.ok(); ++i) {
            reader.byte(); // flags
            const QByteArray column = reader.text();
            reader.integer<quint32>(); // type
            reader.integer<qint32>(); // modifier
            if (column == "account") {
                relation.account = i;
            } else if (column == "coll") {
                relation.coll = i;
            } else if (column == "id") {
                relation.id = i;
            } else if (column == "version") {
                relation.version = i;
            } else if (column == "data") {
                relation.data = i;
            }
        }
        relations_.insert(oid, relation);
        return reader.ok();
    }
    case 'M': {
        const bool transactional = (reader.byte() & 1) != 0;
        reader.integer<quint64>();
        const QByteArray prefix = reader.text();
        const QByteArray content = reader.bytes(reader.integer<qint32>());
        if (transactional && prefix == versionPrefix) {
            deletedVersion_ = content.toLongLong();
        }
        return reader.ok();
    }
    case 'I':
    case 'U':
    case 'D': {
        const quint32 oid = reader.integer<quint32>();
        char tuple = reader.byte();
        QList<Column> columns;
        if (kind == 'U' && (tuple == 'K' || tuple == 'O')) {
            if (!readTuple(reader, columns)) {
                return false;
            }
            tuple = reader.byte(); // the new row follows the old one's key
        }
        if (!readTuple(reader, columns) || !open_.has_value()) {
            return false;
        }
        const auto relation = relations_.constFind(oid);
        if (relation == relations_.constEnd()) {
            return false;
        }
        if (!relation->documents) {
            return true;
        }
        Change change;
        if (!changeFrom(*relation, columns, kind == 'D', change)) {
            return false;
        }
        open_->changes.append(std::move(change));
        return true;
    }
    case 'T': {
        const int count = reader.integer<qint32>();
        reader.byte(); // options
        for (int i = 0; i < count && reader.ok(); ++i) {
            const auto relation = relations_.constFind(reader.integer<quint32>());
            if (relation != relations_.constEnd() && relation->documents && open_.has_value()) {
                open_->truncated = true;
            }
        }
        return reader.ok();
    }
    default:
        return reader.ok(); // types and origins: nothing the documents need
    }
}

void PostgresChangeStream::confirm(quint64 lsn)
{
    if (lsn <= confirmed_) {
        return;
    }
    confirmed_ = lsn;
    if (connection_ != nullptr && !status_.isActive()) {
        status_ = ClockSource::singleShot(statusDelayMs, this, [this]() { sendStatus(false); });
    }
}

void PostgresChangeStream::sendStatus(bool replyRequested)
{
    if (connection_ == nullptr) {
        return;
    }
    QByteArray status(1 + 8 * 4 + 1, Qt::Uninitialized);
    status[0] = 'r';
    const quint64 written = std::max(received_, confirmed_);
    qToBigEndian<quint64>(written, status.data() + 1);
    qToBigEndian<quint64>(confirmed_, status.data() + 9);
    qToBigEndian<quint64>(confirmed_, status.data() + 17);
    qToBigEndian<qint64>((ClockSource::instance().nowMs() - kPostgresEpochMs) * 1000, status.data() + 25);
    status[33] = replyRequested ? 1 : 0;
    if (PQputCopyData(connection_, status.constData(), static_cast<int>(status.size())) != 1) {
        lost(QString::fromUtf8(PQerrorMessage(connection_)).trimmed());
        return;
    }
    const int flushed = PQflush(connection_);
    if (flushed < 0) {
        lost(QString::fromUtf8(PQerrorMessage(connection_)).trimmed());
        return;
    }
    if (writeNotifier_ != nullptr) {
        writeNotifier_->setEnabled(flushed == 1);
    }
}

} // namespace zentavo

#include "moc_postgres_change_stream.cpp"
