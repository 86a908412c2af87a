#pragma once

#include "foundation/document_cast.h"
#include "foundation/document_map.h"
#include "foundation/document_value.h"

#include <QString>

#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace zentavo {

// The keys a record's reader knows, found in a document in one walk over its entries.
// A reader asks for some twenty keys of which a stored document holds a few; looking each
// up searches the whole document, while the walk compares each entry with only the known
// keys of the same length. Made once per reader (a static), read from any number of
// documents.
template <size_t N> class RecordKeys {
public:
    // The entries of one document, by the position of their key in the reader's list.
    class Found {
    public:
        // nullptr when the document lacks the key.
        const DocumentValue* operator[](size_t at) const { return values_[at]; }
        const QString& key(size_t at) const { return keys_->keys_[at]; }
        // Read as the document casts read: a TypeError naming the key on a missing entry or
        // one of another kind; the optional form gives nothing for an absent or null one.
        template <class T> T required(size_t at) const { return fromDocumentValue<T>(values_[at], key(at)); }
        template <class T> std::optional<T> optional(size_t at) const
        {
            return fromDocumentValue<std::optional<T>>(values_[at], key(at));
        }

    private:
        friend class RecordKeys;
        explicit Found(const RecordKeys* keys)
            : keys_(keys)
        {
        }
        const RecordKeys* keys_;
        std::array<const DocumentValue*, N> values_ {};
    };

    explicit RecordKeys(std::array<QString, N> keys)
        : keys_(std::move(keys))
    {
        for (size_t at = 0; at < N; ++at) {
            const size_t length = size_t(keys_[at].size());
            if (byLength_.size() <= length)
                byLength_.resize(length + 1);
            byLength_[length].push_back(at);
        }
    }

    Found find(const DocumentMap& document) const
    {
        Found found(this);
        for (const auto& [key, value] : document) {
            const size_t length = size_t(key.size());
            if (length >= byLength_.size())
                continue;
            const QChar* text = key.constData();
            for (const size_t at : byLength_[length]) {
                // Keys of one length mostly differ in their first letter.
                const QChar* known = keys_[at].constData();
                if (known[0] == text[0] && std::memcmp(known, text, length * sizeof(QChar)) == 0) {
                    found.values_[at] = &value;
                    break;
                }
            }
        }
        return found;
    }

private:
    std::array<QString, N> keys_;
    // The positions of the keys of each length.
    std::vector<std::vector<size_t>> byLength_;
};

} // namespace zentavo
