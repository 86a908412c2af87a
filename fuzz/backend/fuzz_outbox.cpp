// The backend's outbox (one JSON file per mail in a folder of the data folder, read back by
// people and by the tests: Outbox::all, latestTo) as another program could leave it. The input
// is up to four mail files, split at NUL bytes.
//
// What must hold: reading never throws and writes nothing; every file that holds a JSON object
// is one mail, in the order of the files' names, and any other file is none; every mail read is
// found again by its address written in any letter case or with blanks around it; a mail sent
// afterwards is the last one read and the one found for its address, as it was sent.

#include "fuzz/fuzz_target.h"

#include "backend/outbox.h"
#include "foundation/document_value.h"
#include "foundation/exception.h"
#include "foundation/json_codec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace zentavo;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool isObject(const QByteArray& bytes)
{
    try {
        return JsonCodec::parse(bytes).isMap();
    } catch (const Exception&) {
        return false;
    }
}

} // namespace

ZENTAVO_FUZZ_TARGET(outbox)
{
    QTemporaryDir folder;
    ZENTAVO_FUZZ_CHECK(folder.isValid());
    const QString mails = folder.filePath(QStringLiteral("outbox"));
    ZENTAVO_FUZZ_CHECK(QDir().mkpath(mails));
    const QList<QByteArray> files = fuzz::bytes(data, size).split('\0').mid(0, 4);
    int objects = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        QFile file(
            QDir(mails).filePath(QStringLiteral("%1-000001.json").arg(i + 1, 15, 10, QLatin1Char('0'))));
        ZENTAVO_FUZZ_CHECK(file.open(QIODevice::WriteOnly) && file.write(files.at(i)) == files.at(i).size());
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        objects += isObject(files.at(i)) ? 1 : 0;
    }
    Outbox outbox(mails);
    QList<Outbox::Mail> read;
    try {
        read = outbox.all();
    } catch (...) {
        ZENTAVO_FUZZ_CHECK(!"the outbox let an exception out");
    }
    ZENTAVO_FUZZ_CHECK(read.size() == objects);
    for (qsizetype i = 0; i < files.size(); ++i)
        ZENTAVO_FUZZ_CHECK(fileBytes(QDir(mails).filePath(
                               QStringLiteral("%1-000001.json").arg(i + 1, 15, 10, QLatin1Char('0'))))
            == files.at(i));
    for (const Outbox::Mail& mail : std::as_const(read)) {
        if (mail.to.trimmed().isEmpty())
            continue;
        QStringList addresses { mail.to, QStringLiteral(" %1 ").arg(mail.to.toLower()) };
        // Only where capitals lower to the same text again ("ß" capitalises to "SS").
        if (mail.to.toUpper().toLower() == mail.to.toLower())
            addresses.append(mail.to.toUpper());
        for (const QString& address : std::as_const(addresses)) {
            const std::optional<Outbox::Mail> found = outbox.latestTo(address);
            ZENTAVO_FUZZ_CHECK(found && found->to.trimmed().toLower() == mail.to.trimmed().toLower());
        }
    }
    Outbox::Mail sent { QStringLiteral(" Parent@Example.com "), QStringLiteral("Subject"),
        QStringLiteral("Text"), { QStringLiteral("https://example.com/a") }, 0 };
    ZENTAVO_FUZZ_CHECK(outbox.send(sent).ok());
    const QList<Outbox::Mail> after = outbox.all();
    ZENTAVO_FUZZ_CHECK(after.size() == objects + 1);
    ZENTAVO_FUZZ_CHECK(
        after.last().to == QLatin1String("parent@example.com") && after.last().links == sent.links);
    const std::optional<Outbox::Mail> found = outbox.latestTo(QStringLiteral("PARENT@example.com"));
    ZENTAVO_FUZZ_CHECK(found && found->subject == sent.subject && found->text == sent.text
        && found->sentAtMs == after.last().sentAtMs);
    return 0;
}
