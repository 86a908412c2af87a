#pragma once

#include "foundation/document_map.h"
#include "foundation/lang_enum.h"

#include <QString>

#include <optional>

namespace zentavo {

// One localised text in one language: an entry of the text tables and the document form of
// the per-language text collections ("localisations_" + code) that the console edits.
class LocalisationNew {
public:
    LocalisationNew(QString pageKey, QString textKey, QString value, LangEnum locale,
        std::optional<QString> comment = std::nullopt);

    const QString& pageKey() const { return pageKey_; }
    const QString& textKey() const { return textKey_; }
    const QString& value() const { return value_; }
    LangEnum locale() const { return locale_; }
    // A note for translators, kept for English entries only.
    const std::optional<QString>& comment() const { return comment_; }

    // The document id: normalised page key, "_", normalised text key, where normalising
    // lower-cases, trims and turns every space into "_".
    QString id() const;

    // "pageKey", "textKey", "value"; "comment" for English entries only, and then always
    // (null when there is none). The language is the collection's, not a field.
    DocumentMap toJson() const;
    // Reads a document of the collection of `locale`. "pageKey", "textKey" and "value" must be
    // texts, else TypeError; "comment" is read only when it is a text.
    static LocalisationNew fromJson(LangEnum locale, const DocumentMap& data);

    // Each argument given replaces that field. For the comment, an outer nullopt keeps the
    // current one and an inner nullopt clears it.
    LocalisationNew copyWith(std::optional<QString> pageKey = std::nullopt,
        std::optional<QString> textKey = std::nullopt, std::optional<QString> value = std::nullopt,
        std::optional<LangEnum> locale = std::nullopt,
        std::optional<std::optional<QString>> comment = std::nullopt) const;

    // "LocalisationNew{pageKey: …, textKey: …, value: …, locale: LangEnum.EN, comment: …}".
    QString toString() const;

    bool operator==(const LocalisationNew&) const = default;

private:
    QString pageKey_;
    QString textKey_;
    QString value_;
    LangEnum locale_;
    std::optional<QString> comment_;
};

} // namespace zentavo
