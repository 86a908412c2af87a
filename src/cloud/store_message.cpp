/*
 * Maps each message type to its wire name and back by scanning one shared table in either
 * direction, so the two lookups cannot disagree. The message codec writes the name into a frame
 * and refuses a frame whose name is not found here.
 */
#include "cloud/store_message.h"

#include <utility>

namespace zentavo {

namespace {

// A type added to StoreMessage needs a row here. Without one typeName() gives an empty text, which
// typeNamed() does not find.
const QList<std::pair<StoreMessage::Type, QString>>& storeMessageTypeNames()
{
    using Type = StoreMessage::Type;
    static const QList<std::pair<Type, QString>> names {
        { Type::Hello, QStringLiteral("hello") },
        { Type::Welcome, QStringLiteral("welcome") },
        { Type::Token, QStringLiteral("token") },
        { Type::Get, QStringLiteral("get") },
        { Type::Query, QStringLiteral("query") },
        { Type::Commit, QStringLiteral("commit") },
        { Type::ListenDocument, QStringLiteral("listenDoc") },
        { Type::ListenQuery, QStringLiteral("listenQuery") },
        { Type::Unlisten, QStringLiteral("unlisten") },
        { Type::Ping, QStringLiteral("ping") },
        { Type::Pong, QStringLiteral("pong") },
        { Type::Result, QStringLiteral("result") },
        { Type::Error, QStringLiteral("error") },
        { Type::Snapshot, QStringLiteral("snapshot") },
        { Type::ListenError, QStringLiteral("listenError") },
    };
    return names;
}

} // namespace

QString StoreMessage::typeName(Type type)
{
    for (const auto& [each, name] : storeMessageTypeNames()) {
        if (each == type) {
            return name;
        }
    }
    return {};
}

// The match is exact, case included: "listenDoc" gives ListenDocument, "listendoc" gives nullopt.
std::optional<StoreMessage::Type> StoreMessage::typeNamed(const QString& name)
{
    for (const auto& [type, each] : storeMessageTypeNames()) {
        if (each == name) {
            return type;
        }
    }
    return std::nullopt;
}

} // namespace zentavo
