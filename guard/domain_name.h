#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zentavo {

// A web rule's domain as the guard enforces it: lower case, an international name in its
// ASCII form, without scheme, user, port, path, a trailing dot or a leading "*."; a rule
// covers the name and all its subdomains.
class DomainName {
public:
    DomainName() = delete;

    // The name a rule's text stands for; none when it names no domain ("", an address
    // literal, a label that is not a host name's).
    static std::optional<QString> normalise(const QString& text);
    // Whether the rule's (normalised) domain covers the (normalised) name.
    static bool covers(const QString& rule, const QString& name);
    // Sorted, each once, and without names another one of the list covers.
    static QStringList minimal(QStringList names);
};

} // namespace zentavo
