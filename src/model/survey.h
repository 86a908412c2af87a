#pragma once

#include "foundation/document_map.h"
#include "foundation/loc_key.h"
#include "foundation/timestamp.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zentavo {

// A short multiple-choice survey put to every family. Its question and options are the
// localised text under `mapKey`: the question lines, then one line per option ("- option").
class Survey {
public:
    struct Fields {
        QString id {};
        // A text's page key and key joined by "::".
        QString mapKey {};
        bool enabled = false;
        std::optional<Timestamp> createdAt {};
        // The staff member who added it (e-mail).
        std::optional<QString> createdBy {};

        bool operator==(const Fields&) const = default;
    };

    Survey() = default;
    explicit Survey(Fields fields);

    const QString& id() const { return fields_.id; }
    const QString& mapKey() const { return fields_.mapKey; }
    bool enabled() const { return fields_.enabled; }
    const std::optional<Timestamp>& createdAt() const { return fields_.createdAt; }
    const std::optional<QString>& createdBy() const { return fields_.createdBy; }

    LocKey locKey() const { return LocKey::fromMapKey(fields_.mapKey); }
    QString content() const { return locKey().text(); }
    QStringList options() const { return optionsOf(content()); }
    QString body() const { return bodyOf(content()); }

    // The option texts of a survey text, trimmed, in line order; a vote's option index counts
    // in this list. An option line is blanks, "-" or "*", at least one blank and the text.
    static QStringList optionsOf(const QString& content);
    // The text without its option lines, trimmed: the question.
    static QString bodyOf(const QString& content);

    // Absent values take their defaults; a value of the wrong type throws TypeError.
    static Survey fromDocumentSnapshot(const QString& id, const DocumentMap& data);
    // A survey without a creation time is stamped with `now`.
    DocumentMap forRequest(const Timestamp& now) const;

    bool operator==(const Survey&) const = default;

private:
    Fields fields_;
};

} // namespace zentavo
