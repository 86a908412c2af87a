#pragma once

#include "foundation/lang_enum.h"
#include "foundation/language_state.h"

#include <QByteArray>

#include <optional>

namespace zentavo {

// The payload of a language's text export: {"items": [[pageKey, textKey, value], ...]}.
class LocalisationPayload {
public:
    LocalisationPayload() = delete;

    // The entries of a payload, keyed by joined key, in `language` and without comment.
    // Nothing when the text is not a JSON object whose "items" is a list, or when a row's
    // first three elements are not all texts. Rows that are not lists or have fewer than three
    // elements are skipped; elements after the third are ignored; a later row replaces an
    // earlier one of the same joined key.
    static std::optional<LocalisationTable> parse(const QByteArray& payload, LangEnum language);

    // The English export the program ships with (manifest and payload, UTF-8 JSON).
    static QByteArray bundledEnglishPayload();
    static QByteArray bundledManifest();
};

} // namespace zentavo
