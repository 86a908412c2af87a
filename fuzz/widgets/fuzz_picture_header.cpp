// A picture from outside (a downloaded avatar or activity picture, a file picked for an
// avatar or attached to a report) read from its header on: the first two bytes give the box
// it is shown in (each times 4 pixels, 0 for none) and the extension it is picked with, the
// rest is the file.
//
// What must hold: the network pictures' decoder gives a picture or an "image-format" error,
// never both, and never decodes a bitmap larger than its header says; the upload check
// gives a reason or takes the file, never a picture of a kind it does not offer; a file's
// thumbnail is the square asked for or none. What a header claims is bounded by Qt's
// allocation limit for every reader (128 MiB); what the program makes of it is bounded by
// the box it is shown in.

#include "fuzz/fuzz_target.h"

#include "widgets/editors/edit_avatar_image_overlay.h"
#include "widgets/images/http_network_image_source.h"
#include "widgets/images/picture_thumbnail.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>

using namespace zentavo;

namespace {

const QStringList extensions { QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("gif"),
    QStringLiteral("webp"), QStringLiteral("svg"), QStringLiteral("bmp") };

void ensureGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "zentavo-fuzz";
    static char* argv[] = { name, nullptr };
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept for the whole run: fonts and the image plugins need it.
    static const auto* app = new QGuiApplication(argc, argv);
    (void)app;
}

// The header's size and format, as the decoder reads them first.
std::pair<QSize, QByteArray> header(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return { reader.size(), reader.format() };
}

void checkDecodeSize(QSize original, QSize box)
{
    for (const bool vector : { false, true }) {
        const QSize decoded = HttpNetworkImageSource::decodeSizeFor(original, box, vector);
        if (!original.isValid() || original.isEmpty() || !box.isValid() || box.isEmpty()) {
            ZENTAVO_FUZZ_CHECK(decoded == original);
            continue;
        }
        if (!vector)
            ZENTAVO_FUZZ_CHECK(decoded.width() <= original.width() && decoded.height() <= original.height());
    }
}

} // namespace

ZENTAVO_FUZZ_TARGET(picture_header)
{
    ensureGuiApplication();
    if (size < 2)
        return 0;
    const QSize box(data[0] * 4, data[1] * 4);
    const QString extension = extensions.at((data[0] ^ data[1]) % extensions.size());
    const QByteArray bytes = fuzz::bytes(data + 2, size - 2);

    const auto [original, format] = header(bytes);
    checkDecodeSize(original, box);
    const Outcome<QImage> decoded = HttpNetworkImageSource::decode(bytes, box);
    if (!decoded.ok()) {
        ZENTAVO_FUZZ_CHECK(decoded.error().code() == QLatin1String("image-format"));
    } else {
        const QImage& image = decoded.value();
        ZENTAVO_FUZZ_CHECK(!image.isNull());
        const qint64 area = qint64(image.width()) * image.height();
        if (format != "svg" && original.isValid() && !original.isEmpty())
            ZENTAVO_FUZZ_CHECK(area <= qint64(original.width()) * original.height());
    }

    QTemporaryDir folder;
    ZENTAVO_FUZZ_CHECK(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("picked.") + extension);
    {
        QFile file(path);
        ZENTAVO_FUZZ_CHECK(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    const std::optional<QString> refusal
        = EditAvatarImageOverlay::refusalOf(path, EditAvatarImageOverlay::defaultUploadLimitBytes);
    if (refusal)
        ZENTAVO_FUZZ_CHECK(!refusal->isEmpty());
    else
        ZENTAVO_FUZZ_CHECK(extension != QLatin1String("bmp"));

    const QImage thumbnail = PictureThumbnail::read(path, 112);
    ZENTAVO_FUZZ_CHECK(thumbnail.isNull() || thumbnail.size() == QSize(112, 112));
    return 0;
}
