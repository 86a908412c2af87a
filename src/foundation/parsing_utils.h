#pragma once

#include "foundation/document_map.h"
#include "foundation/document_value.h"
#include "foundation/timestamp.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace zentavo {

// Lenient readers of single document fields. Number readers give a default instead of
// failing; they read a value through its text form, so a stored 7 reads as 7 while a stored
// 7.0 is not a whole number. The collection readers throw TypeError on a value of the wrong
// kind. Nothing here logs.
class ParsingUtils {
public:
    // An optional sign, then decimal digits or "0x" and hexadecimal digits, after trimming;
    // anything else, or a number outside 64 bits, gives `defaultValue`.
    static qint64 parseIntS(QStringView text, qint64 defaultValue);
    static qint64 parseInt(const DocumentMap& map, const QString& key, qint64 defVal = 0);

    // A decimal number with optional sign, fraction and exponent, or "NaN", "Infinity",
    // "-Infinity", after trimming; anything else gives `defaultValue`.
    static double parseDoubleS(QStringView text, double defaultValue);
    static double parseDouble(const DocumentMap& map, const QString& key, double defVal = 0.0);
    // Nothing when the key is absent or holds null; else parseDouble (0.0 when malformed).
    static std::optional<double> parseDoubleNullable(const DocumentMap& map, const QString& key);

    // The value's text form ("null" for a stored null); `defaultValue` when absent.
    static QString parseString(const DocumentMap& map, const QString& key, const QString& defaultValue);
    static std::optional<QString> parseStringNullable(const DocumentMap& map, const QString& key);

    // The texts of a list, first appearance kept, repeats dropped; empty when absent.
    static QStringList parseStringSet(const DocumentMap& map, const QString& key);
    // A copy of the text-to-text map under "initialAvatarMap"; empty when absent.
    static QMap<QString, QString> parseStringMap(const DocumentMap& map);
    // A copy of the map under "settings"; empty when absent.
    static DocumentMap parseDynamicMap(const DocumentMap& map);

    // The value when it is a timestamp; nothing otherwise (numbers and texts included).
    static std::optional<Timestamp> parseTimestampNullable(const DocumentMap& map, const QString& key);
    // The timestamp under "endTime"; nothing when there is none or `value` is not a map.
    static std::optional<Timestamp> parseDate(const DocumentValue& value);
    static std::optional<Timestamp> parseDate(const DocumentMap& map);

    static std::optional<qint64> tryParseWhole(QStringView text);
    static std::optional<double> tryParseNumber(QStringView text);
};

} // namespace zentavo
