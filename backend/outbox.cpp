/*
 * Keeps sent mail as JSON files in one folder, which is the only record of it: nothing is cached,
 * and reading goes back to the files. send() gives each file a name made of time and sequence
 * number, and all() relies on that name for its order. latestTo() in turn takes the last match
 * from all(), so a change to the naming changes which mail counts as newest.
 */
#include "backend/outbox.h"

#include "backend/private_file.h"
#include "foundation/clock_source.h"
#include "foundation/document_map.h"
#include "foundation/exception.h"
#include "foundation/json_codec.h"

#include <QDir>

namespace zentavo {

Outbox::Outbox(QString folder)
    : m_folder(std::move(folder))
{
}

Outcome<void> Outbox::send(Mail mail)
{
    // The folder has to exist before the file is written, and is ensured on each send.
    if (auto made = PrivateFile::makeFolder(m_folder); !made.ok()) {
        return made;
    }
    mail.to = mail.to.trimmed().toLower();
    mail.sentAtMs = ClockSource::instance().nowMs();
    DocumentList links;
    for (const QString& link : mail.links) {
        links.append(link);
    }
    const DocumentMap body { { QStringLiteral("to"), mail.to }, { QStringLiteral("subject"), mail.subject },
        { QStringLiteral("text"), mail.text }, { QStringLiteral("links"), links },
        { QStringLiteral("sentAtMs"), mail.sentAtMs } };
    // Names sort in the order sent, also across restarts.
    QString name;
    // Padding with zeros makes text order equal number order: time 1700000000000 and sequence 1
    // give "001700000000000-000001.json". The sequence starts again with each Outbox, so a name
    // may already be taken within the same millisecond; the loop then counts on until one is free.
    do {
        name = QStringLiteral("%1-%2.json")
                   .arg(mail.sentAtMs, 15, 10, QLatin1Char('0'))
                   .arg(++m_sequence, 6, 10, QLatin1Char('0'));
    } while (QFile::exists(QDir(m_folder).filePath(name)));
    return PrivateFile::write(QDir(m_folder).filePath(name), JsonCodec::serialize(DocumentValue(body), true));
}

// A file that cannot be read or parsed, or is not a map, is skipped, so one bad file does not hide
// the others.
QList<Outbox::Mail> Outbox::all() const
{
    QList<Mail> mails;
    const QDir dir(m_folder);
    for (const QString& name : dir.entryList({ QStringLiteral("*.json") }, QDir::Files, QDir::Name)) {
        auto read = PrivateFile::read(dir.filePath(name));
        if (!read.ok() || !read.value()) {
            continue;
        }
        try {
            const DocumentValue parsed = JsonCodec::parse(*read.value());
            if (!parsed.isMap()) {
                continue;
            }
            const DocumentMap& map = parsed.toMap();
            const auto text = [&map](const char* key) {
                const DocumentValue value = map.value(QLatin1String(key));
                return value.isText() ? value.toText() : QString();
            };
            Mail mail { text("to"), text("subject"), text("text"), {}, 0 };
            if (const DocumentValue links = map.value(QStringLiteral("links")); links.isList()) {
                for (const DocumentValue& link : links.toList()) {
                    if (link.isText()) {
                        mail.links.append(link.toText());
                    }
                }
            }
            const DocumentValue sent = map.value(QStringLiteral("sentAtMs"));
            // A missing time becomes 0 without moving the mail, since the order comes from the
            // file name.
            mail.sentAtMs = sent.isInteger() ? sent.toInteger() : 0;
            mails.append(mail);
        } catch (const Exception&) {
            continue;
        }
    }
    return mails;
}

// Reads the whole folder on each call and searches from the newest end.
std::optional<Outbox::Mail> Outbox::latestTo(const QString& address) const
{
    const QString wanted = address.trimmed().toLower();
    const QList<Mail> mails = all();
    for (auto it = mails.crbegin(); it != mails.crend(); ++it) {
        // Compared as sent: a file another program wrote may hold capitals or blanks.
        if (it->to.trimmed().toLower() == wanted) {
            return *it;
        }
    }
    return std::nullopt;
}

} // namespace zentavo
