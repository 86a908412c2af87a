#pragma once

#include <QString>
#include <optional>

// Records that may stand for a built-in item carry a localisation key ("page::key") beside
// their own text; an empty own text shows the localised default.
namespace zentavo::OwnText {

// The trimmed own text when not empty; else the localised text of the key when there is
// one; else "".
QString display(const QString& own, const QString& localizedKey);

// The own text a copy keeps: the given text trimmed (else the current one unchanged), and ""
// when it equals the localised text of the key, so the built-in text shows in every language.
QString stored(const std::optional<QString>& given, const QString& current, const QString& localizedKey);

} // namespace zentavo::OwnText
