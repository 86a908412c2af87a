/*
 * Carries a gallery picture between its stored document and a value without setters. Reading
 * checks three keys and yields a picture or nothing, a change goes through a copy, and writing
 * gives a map without the id, which reading takes as a separate argument.
 */
#include "model/image_gallery_picture.h"

#include "foundation/document_cast.h"
#include "model/record_reading.h"

#include <exception>

namespace zentavo {

using RecordReading::optionalOf;
using RecordReading::required;

ImageGalleryPicture::ImageGalleryPicture(Fields fields)
    : fields_(std::move(fields))
{
}

ImageGalleryPicture ImageGalleryPicture::copyWith(
    std::optional<QString> url, std::optional<QStringList> stems, std::optional<Timestamp> lastUsedAt) const
{
    Fields fields = fields_;
    // An absent argument keeps the old value, so a time can be replaced here but not taken away.
    if (url)
        fields.url = std::move(*url);
    if (stems)
        fields.stems = std::move(*stems);
    if (lastUsedAt)
        fields.lastUsedAt = lastUsedAt;
    return ImageGalleryPicture(std::move(fields));
}

int ImageGalleryPicture::compareTo(const ImageGalleryPicture& other) const
{
    const std::optional<Timestamp>& mine = fields_.lastUsedAt;
    const std::optional<Timestamp>& theirs = other.fields_.lastUsedAt;
    // With time 200 here and 100 there, 100 < 200 gives -1, so the newer picture sorts first.
    if (mine && theirs)
        return *mine == *theirs ? 0 : (*theirs < *mine ? -1 : 1);
    if (mine)
        return -1;
    if (theirs)
        return 1;
    return 0;
}

std::optional<ImageGalleryPicture> ImageGalleryPicture::fromDocumentSnapshot(
    const QString& id, const DocumentMap& data, LogService& log)
{
    // A bad value is reported by throwing; it becomes an empty result here, so callers test the
    // optional.
    try {
        return ImageGalleryPicture(Fields {
            .id = id,
            .url = required<QString>(data, QStringLiteral("url")),
            .stems = required<QList<QString>>(data, QStringLiteral("stems")),
            .lastUsedAt = optionalOf<Timestamp>(data, QStringLiteral("lastUsedAt")),
        });
    } catch (const std::exception& error) {
        RecordReading::logReadError(QStringLiteral("ImageGalleryPicture"), error, log);
        return std::nullopt;
    }
}

DocumentMap ImageGalleryPicture::forRequest() const
{
    return DocumentMap {
        { QStringLiteral("url"), fields_.url },
        { QStringLiteral("stems"), toDocumentValue(fields_.stems) },
        { QStringLiteral("lastUsedAt"), toDocumentValue(fields_.lastUsedAt) },
    };
}

} // namespace zentavo
