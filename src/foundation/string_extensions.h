#pragma once

#include "foundation/routing_data.h"

#include <QString>

#include <optional>

// Operations on texts used across the program. All are pure functions of their arguments.
namespace zentavo::StringExtensions {

// The text with its first "{}" replaced by the value; an absent value gives "?????".
// A text without "{}" comes back unchanged. Templates with several "{}" are filled by one
// call per value, in order.
QString inject(const QString& text, const std::optional<QString>& value);
QString inject(const QString& text, const QString& value);
QString inject(const QString& text, const char* value);
QString inject(const QString& text, qint64 value);
QString inject(const QString& text, int value);

// Whether this version text ("1.40.0+390") is at least the other. The dot-separated numbers
// are compared one by one (a missing one counts as 0) and the build after "+" only when the
// versions are equal. A text that is not a version reads as 0 with build 0.
bool isVersionGreaterOrEq(const QString& text, const QString& other);

// The raw (not decoded) value of a query parameter, the name compared case-insensitively;
// a piece whose value itself holds "=" never matches.
std::optional<QString> getUrlParam(const QString& text, const QString& name);

// The address without the parameter `key` (compared exactly). A route after "#" is edited as
// text; otherwise the text is read as an address (FormatError when it cannot be).
QString removeUrlParameter(const QString& text, const QString& key);

// The path and decoded query parameters of a route or address text; FormatError when the text
// cannot be read as an address.
RoutingData getRoutingData(const QString& text);

// The SHA-256 digest of the UTF-8 bytes as 64 lower-case hexadecimal digits.
QString toSha256(const QString& text);

// The text read as a whole number (optional sign, decimal digits or "0x" and hexadecimal
// digits, blanks around allowed); 0 when it is not one.
qint64 toInt(const QString& text);

// The first character upper-cased with full case mapping ("ß" becomes "SS").
QString toCapitalize(const QString& text);

// Texts longer than 30 UTF-16 units become their first 30 units and "…"; the cut never
// splits a surrogate pair (the pair is left out whole).
QString truncateWithEllipsis(const QString& text);

} // namespace zentavo::StringExtensions
