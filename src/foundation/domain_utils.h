#pragma once

#include <QString>

#include <optional>

namespace zentavo {

// Web domains typed by a parent (the web-domain editor adds only those that normalise).
class DomainUtils {
public:
    // The bare lower-case host of a web address or domain, or nothing when it is not a
    // valid domain name: scheme, path, query, fragment and port are dropped, then one
    // leading "www.", one leading "*." and one trailing "."; what is left must be labels of
    // ASCII letters, digits and inner hyphens ending in a top-level label of two or more
    // ASCII letters.
    static std::optional<QString> normalizeDomain(const QString& text);
};

} // namespace zentavo
