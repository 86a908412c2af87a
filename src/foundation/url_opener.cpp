/*
 * Keeps one process-wide opener pointer, null at first, which setShared() replaces without
 * deleting the previous opener.
 */
#include "foundation/url_opener.h"

namespace zentavo {

namespace {
UrlOpener*& installedUrlOpener()
{
    static UrlOpener* opener = nullptr;
    return opener;
}
} // namespace

UrlOpener* UrlOpener::shared()
{
    return installedUrlOpener();
}

void UrlOpener::setShared(UrlOpener* opener)
{
    installedUrlOpener() = opener;
}

} // namespace zentavo
