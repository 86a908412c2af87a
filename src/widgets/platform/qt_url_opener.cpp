#include "widgets/platform/qt_url_opener.h"

#include <QDesktopServices>

namespace zentavo {

QCoro::Task<bool> QtUrlOpener::openUrl(QUrl url)
{
    // Starting the handler is detached; the answer only says whether one was found.
    co_return QDesktopServices::openUrl(url);
}

} // namespace zentavo
