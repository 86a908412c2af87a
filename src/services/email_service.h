#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace zentavo {

class HttpClient;
class LogService;

// Whether an address a parent enters can receive mail: not at a throwaway-mail provider, and
// its domain has a mail exchanger (asked of a DNS-over-HTTPS resolver with a JSON interface).
// One request per check, nothing cached.
class EmailService {
public:
    static inline const QString defaultResolver = QStringLiteral("https://dns.google");

    // The resolver's base address is a setting of the program.
    EmailService(HttpClient& http, QUrl resolverBase, LogService& log);

    // True for none and for the empty text (the caller's own checks deal with empty input);
    // false for a domain that is not a host name, a listed disposable domain, or a definite
    // "no mail exchanger"; an unreachable resolver or an unreadable answer accepts the address.
    [[nodiscard]] QCoro::Task<bool> validateEmail(std::optional<QString> address);

    // The domain in lower-case ASCII (international names in their ASCII form), or none when
    // it is not a valid host name.
    static std::optional<QString> asciiDomain(const QString& domain);
    static const QStringList& disposableDomains();

private:
    HttpClient& http_;
    QUrl resolverBase_;
    LogService& log_;
};

} // namespace zentavo
