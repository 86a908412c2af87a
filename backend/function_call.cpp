/*
 * Unwraps the fields of a function request and builds replies; json() and result() both end in
 * reply(), which sets the content type.
 */
#include "backend/function_call.h"

#include "foundation/json_codec.h"

namespace zentavo {

DocumentMap FunctionCall::data() const
{
    const DocumentValue* inner = body.find(QStringLiteral("data"));
    // The size check keeps a plain body that merely has a "data" field whole: {"data": {"a": 1}}
    // gives {"a": 1}, but {"data": {"a": 1}, "b": 2} comes back unchanged.
    if (inner && inner->isMap() && body.size() == 1) {
        return inner->toMap();
    }
    return body;
}

QString FunctionCall::text(const QString& key) const
{
    const DocumentMap fields = data();
    const DocumentValue* value = fields.find(key);
    return value && value->isText() ? value->toText() : QString();
}

HttpReply FunctionCall::reply(int status, const QByteArray& body, const QByteArray& contentType)
{
    HttpReply result;
    result.status = status;
    if (!body.isEmpty()) {
        result.headers.emplaceBack("Content-Type", contentType);
    }
    result.body = body;
    return result;
}

HttpReply FunctionCall::json(int status, const DocumentMap& body)
{
    return reply(status, JsonCodec::serialize(DocumentValue(body)), "application/json; charset=utf-8");
}

HttpReply FunctionCall::result(const DocumentValue& value)
{
    DocumentMap body;
    body.insert(QStringLiteral("result"), value);
    return json(200, body);
}

} // namespace zentavo
