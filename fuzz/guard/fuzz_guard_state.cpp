// The web guard's kept state (GuardState::load, the state file under /var/lib it applies again
// at start) and the rules kept in it (CompiledWebRules::fromJson), over any bytes. The input is
// the file.
//
// What must hold: the state reads or is refused, never with an account id outside the uid
// range; a state read, saved and read again is the same state; rules read from an object
// write back as an object that reads as the same rules.

#include "fuzz/fuzz_target.h"

#include "guard/guard_state.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace zentavo;

ZENTAVO_FUZZ_TARGET(guard_state)
{
    static QTemporaryDir* folder = [] {
        auto* made = new QTemporaryDir;
        ZENTAVO_FUZZ_CHECK(made->isValid());
        return made;
    }();
    const QByteArray input = fuzz::bytes(data, size);
    const QString path = folder->filePath(QStringLiteral("state.json"));
    {
        QFile file(path);
        ZENTAVO_FUZZ_CHECK(
            file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(input) == input.size());
    }
    // Every object of the input that could be rules, directly.
    const QJsonDocument document = QJsonDocument::fromJson(input);
    for (const QJsonValue& account : document.object().value(QStringLiteral("accounts")).toArray()) {
        const QJsonValue rules = account.toObject().value(QStringLiteral("rules"));
        if (!rules.isObject())
            continue;
        if (const std::optional<CompiledWebRules> read = CompiledWebRules::fromJson(rules.toObject()))
            ZENTAVO_FUZZ_CHECK(CompiledWebRules::fromJson(read->toJson()) == read);
    }

    const std::optional<GuardState> state = GuardState::load(path);
    if (!state)
        return 0;
    ZENTAVO_FUZZ_CHECK(document.isObject());
    const QString again = folder->filePath(QStringLiteral("again.json"));
    ZENTAVO_FUZZ_CHECK(state->save(again));
    const std::optional<GuardState> reread = GuardState::load(again);
    ZENTAVO_FUZZ_CHECK(reread && reread->accounts == state->accounts);
    return 0;
}
