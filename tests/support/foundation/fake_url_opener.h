#pragma once

#include "foundation/url_opener.h"

#include <QList>
#include <QUrl>

namespace zentavo {

// Records the addresses it is asked to open and answers `accepts` (true by default).
class FakeUrlOpener : public UrlOpener {
public:
    QCoro::Task<bool> openUrl(QUrl url) override;

    QList<QUrl> opened;
    bool accepts = true;
};

} // namespace zentavo
