#pragma once

#include <QRegularExpression>
#include <QString>

#include <optional>

namespace zentavo {

// An allow-filter for text fields: after each edit only the parts of the new text that match
// the pattern are kept. An edit with no matching part at all keeps the previous text, so one
// wrong key never empties the field; clearing the field is always allowed.
class TextInputFormatter {
public:
    explicit TextInputFormatter(const QString& pattern);

    // The matching parts of `text` joined, or nothing when no part matches.
    std::optional<QString> filter(const QString& text) const;
    // The text the field keeps after an edit from `previous` to `next`.
    QString format(const QString& previous, const QString& next) const;

private:
    QRegularExpression expression_;
};

// The formatters of the number fields, each made once per process.
namespace FilteringTextInputFormatterExtension {
// An optional minus sign followed by digits, or nothing.
const TextInputFormatter& digitsAny();
// Digits, optionally a point and at most two decimals; anything after that is dropped.
const TextInputFormatter& digitWithTwoPlaceDecimal();
} // namespace FilteringTextInputFormatterExtension

} // namespace zentavo
