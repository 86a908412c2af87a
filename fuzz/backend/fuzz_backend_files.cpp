// The backend's own files as another program sharing the family folder could leave them (the
// identities and the e-mail action codes, each one owner-only file): the input's first byte
// picks the file, the rest is its content.
//
// What must hold: the identities read, or the registry says the file is broken with a
// FormatError and nothing else; each identity read is found by its uid and by its address,
// and what is saved after a change reads back with the same identities; the codes file never
// throws, a code is checked as valid or as "invalid-action-code", and a code it issues then
// checks as that code.

#include "fuzz/fuzz_target.h"

#include "backend/action_code_registry.h"
#include "backend/identity_registry.h"
#include "foundation/format_error.h"

#include <QFile>
#include <QTemporaryDir>

using namespace zentavo;

namespace {

void identities(const QString& path)
{
    std::optional<IdentityRegistry> registry;
    try {
        registry.emplace(path);
    } catch (const FormatError& error) {
        ZENTAVO_FUZZ_CHECK(!error.message().isEmpty());
        return;
    }
    const QList<Identity> all = registry->all();
    for (const Identity& identity : all) {
        ZENTAVO_FUZZ_CHECK(registry->byUid(identity.uid).has_value());
        if (!identity.email.trimmed().isEmpty())
            ZENTAVO_FUZZ_CHECK(registry->byEmail(identity.email).has_value());
    }
    if (all.isEmpty())
        return;
    Identity changed = all.first();
    changed.staff = !changed.staff;
    if (!registry->update(changed).ok())
        return;
    IdentityRegistry again(path);
    ZENTAVO_FUZZ_CHECK(again.all().size() == all.size());
    ZENTAVO_FUZZ_CHECK(again.byUid(changed.uid) && again.byUid(changed.uid)->staff == changed.staff);
}

void codes(const QString& path, const QByteArray& input)
{
    try {
        ActionCodeRegistry registry(path);
        // Every word of the file as a code someone pasted.
        for (const QByteArray& word : input.split('"')) {
            if (word.size() > 64)
                continue;
            const Outcome<ActionCodeRegistry::Code> checked = registry.check(QString::fromUtf8(word));
            if (checked.ok())
                ZENTAVO_FUZZ_CHECK(checked.value().code == QString::fromUtf8(word));
            else
                ZENTAVO_FUZZ_CHECK(checked.error().code() == QLatin1String("invalid-action-code"));
        }
        const Outcome<ActionCodeRegistry::Code> issued
            = registry.issue(QStringLiteral("signIn"), QStringLiteral("parent@example.com"));
        if (issued.ok()) {
            const Outcome<ActionCodeRegistry::Code> checked = registry.check(issued.value().code);
            ZENTAVO_FUZZ_CHECK(checked.ok() && checked.value().email == QLatin1String("parent@example.com"));
        }
    } catch (const std::exception&) {
        ZENTAVO_FUZZ_CHECK(!"the action codes let an exception out");
    }
}

} // namespace

ZENTAVO_FUZZ_TARGET(backend_files)
{
    if (size < 1)
        return 0;
    QTemporaryDir folder;
    ZENTAVO_FUZZ_CHECK(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("file.json"));
    const QByteArray input = fuzz::bytes(data + 1, size - 1);
    {
        QFile file(path);
        ZENTAVO_FUZZ_CHECK(file.open(QIODevice::WriteOnly) && file.write(input) == input.size());
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    if (data[0] % 2 == 0)
        identities(path);
    else
        codes(path, input);
    return 0;
}
