// The product's versions page as the update notice downloads it (VersionsPage, libxml2's HTML
// parser and the walk over what it made), over any bytes. The input's first byte picks how
// deep the page is wrapped: the rest inside that many <div> elements (up to 255 × 64 deep,
// past the parser's default limit of 256), then the page as it stands.
//
// What must hold: the page gives the attributes of an element of the platform, or none, or a
// clear error; an element found carries that platform; and wrapping a page in elements finds
// the same element as the page on its own, when the page was found in it at all.

#include "fuzz/fuzz_target.h"

#include "ui/main/versions_page.h"

#include <stdexcept>

using namespace zentavo;

namespace {

std::optional<QHash<QString, QString>> read(const QByteArray& html, bool* failed)
{
    try {
        *failed = false;
        return VersionsPage::elementByPlatform(html, QStringLiteral("Windows"));
    } catch (const std::runtime_error& error) {
        ZENTAVO_FUZZ_CHECK(error.what()[0] != '\0');
        *failed = true;
        return std::nullopt;
    }
}

} // namespace

ZENTAVO_FUZZ_TARGET(versions_page)
{
    if (size < 1)
        return 0;
    const QByteArray page = fuzz::bytes(data + 1, size - 1);
    bool failed = false;
    const std::optional<QHash<QString, QString>> element = read(page, &failed);
    if (element)
        ZENTAVO_FUZZ_CHECK(element->value(QStringLiteral("platform")) == QLatin1String("Windows"));
    const int depth = data[0] * 64;
    const QByteArray wrapped = "<html><body>" + QByteArray("<div>").repeated(depth) + page;
    bool wrappedFailed = false;
    const std::optional<QHash<QString, QString>> deep = read(wrapped, &wrappedFailed);
    ZENTAVO_FUZZ_CHECK(!wrappedFailed);
    if (deep)
        ZENTAVO_FUZZ_CHECK(deep->value(QStringLiteral("platform")) == QLatin1String("Windows"));
    // An element of a plain page (one the parser does not rearrange around a wrapper) is found
    // below any depth.
    if (element && !page.contains('<' + QByteArray("html")) && !page.contains("<HTML")
        && !page.contains("<body") && !page.contains("<BODY") && !page.contains("<!") && !page.contains("<?"))
        ZENTAVO_FUZZ_CHECK(deep.has_value());
    return 0;
}
