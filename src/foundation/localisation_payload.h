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

    // The exports the program ships with (manifest and payloads, UTF-8 JSON): the English one
    // and each translation beside it, ":/localisations/<code>.json", announced in the manifest.
    static QByteArray bundledEnglishPayload();
    // The shipped export of the language; empty when the program ships none.
    static QByteArray bundledPayload(LangEnum language);
    static QByteArray bundledManifest();
    // The languages whose export the program ships: those its manifest announces that have a
    // payload beside it, English first, then in the order of the languages.
    static QList<LangEnum> bundledLanguages();
    // The languages the shipped manifest announces, in the same order, without looking for
    // their payloads: opening a compressed resource reads the start of its data, which the
    // program otherwise keeps out of memory for a language it does not show.
    static QList<LangEnum> announcedLanguages();
};

} // namespace zentavo
