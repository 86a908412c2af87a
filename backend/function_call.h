#pragma once

#include "cloud/http_reply.h"
#include "cloud/http_request.h"
#include "foundation/document_map.h"

#include <optional>

namespace zentavo {

// One backend function request as a handler sees it.
struct FunctionCall {
    QString name;
    HttpRequest request;
    // The JSON object of the body; for enveloped calls the fields stand under "data".
    DocumentMap body;
    // The token of "Authorization: Bearer …", when one was sent.
    std::optional<QString> bearer;

    // The envelope's "data" object, or the whole body for plain calls.
    DocumentMap data() const;
    // A text field of data() or of the body; empty when absent or not a text.
    QString text(const QString& key) const;

    static HttpReply reply(
        int status, const QByteArray& body = {}, const QByteArray& contentType = "text/plain; charset=utf-8");
    static HttpReply json(int status, const DocumentMap& body);
    // {"result": value}, the reply of an enveloped function.
    static HttpReply result(const DocumentValue& value);
};

} // namespace zentavo
