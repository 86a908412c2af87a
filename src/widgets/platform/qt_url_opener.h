#pragma once

#include "foundation/url_opener.h"

namespace zentavo {

// Hands addresses to the desktop (QDesktopServices): the system browser, or the handler
// registered for the scheme.
class QtUrlOpener : public UrlOpener {
public:
    QCoro::Task<bool> openUrl(QUrl url) override;
};

} // namespace zentavo
