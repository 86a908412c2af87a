#pragma once

#include "foundation/document_map.h"
#include "foundation/timestamp.h"

#include <QHashFunctions>
#include <QString>
#include <QStringList>

#include <optional>

namespace zentavo {

class LogService;

// One picture of a gallery: its download address, the English keyword stems it is found by
// (none for a family's own pictures) and when a parent last chose it. Pictures are the same
// picture when their addresses are, whatever their id, stems or time.
class ImageGalleryPicture {
public:
    struct Fields {
        std::optional<QString> id {};
        QString url {};
        QStringList stems {};
        std::optional<Timestamp> lastUsedAt {};
    };

    ImageGalleryPicture() = default;
    explicit ImageGalleryPicture(Fields fields);

    const std::optional<QString>& id() const { return fields_.id; }
    const QString& url() const { return fields_.url; }
    const QStringList& stems() const { return fields_.stems; }
    const std::optional<Timestamp>& lastUsedAt() const { return fields_.lastUsedAt; }

    // The id stays.
    ImageGalleryPicture copyWith(std::optional<QString> url = std::nullopt,
        std::optional<QStringList> stems = std::nullopt,
        std::optional<Timestamp> lastUsedAt = std::nullopt) const;

    // Negative when this picture sorts first: a picture with a time before one without, newer
    // times first; two without a time are equal (0).
    int compareTo(const ImageGalleryPicture& other) const;

    // "url" text, "stems" a list of texts, "lastUsedAt" a time or absent; anything else is
    // logged and gives none.
    static std::optional<ImageGalleryPicture> fromDocumentSnapshot(
        const QString& id, const DocumentMap& data, LogService& log);
    // "url", "stems" and "lastUsedAt" (null without a time), always all three.
    DocumentMap forRequest() const;

    bool operator==(const ImageGalleryPicture& other) const { return fields_.url == other.fields_.url; }

private:
    Fields fields_;
};

inline size_t qHash(const ImageGalleryPicture& picture, size_t seed = 0)
{
    return qHash(picture.url(), seed);
}

} // namespace zentavo
