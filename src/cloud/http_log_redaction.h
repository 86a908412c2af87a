#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace zentavo {

struct HttpRequest;

// What may be written to a log about a request: Authorization headers and the
// values of secret-bearing keys ("key", "token", "api_key", ...) are hidden, in
// the address's query and in JSON bodies alike.
class HttpLogRedaction {
public:
    static inline const QString hidden = QStringLiteral("<hidden>");

    static bool isSecretName(const QString& name);
    static QString url(const QUrl& url);
    // Hides secret members anywhere in a JSON body; a body that is not JSON is
    // summarised by its size only.
    static QString body(const QByteArray& body);
    // One line: method, address, headers and body, all redacted.
    static QString describe(const HttpRequest& request);
};

} // namespace zentavo
