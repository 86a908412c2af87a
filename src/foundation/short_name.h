#pragma once

#include <QString>

namespace zentavo {

// The initials of a name: the first letters of its first two words, or the first and last
// letter of a single word, upper-cased; "" for a blank name. Words are split on runs of
// blanks, so two blanks between words still give two initials.
QString getShortName(const QString& name);

} // namespace zentavo
