#pragma once

#include "foundation/url_opener.h"

#include <QList>
#include <QUrl>

namespace zentavo {

// Records the addresses it is asked to open and answers the next of `answers`, then `accepts`
// (true by default).
class FakeUrlOpener : public UrlOpener {
public:
    QCoro::Task<bool> openUrl(QUrl url) override;

    QList<QUrl> opened;
    QList<bool> answers;
    bool accepts = true;
};

// Installs the fake as the shared opener while it lives.
class ScopedSharedUrlOpener {
public:
    explicit ScopedSharedUrlOpener(UrlOpener& opener);
    ~ScopedSharedUrlOpener();
    ScopedSharedUrlOpener(const ScopedSharedUrlOpener&) = delete;
    ScopedSharedUrlOpener& operator=(const ScopedSharedUrlOpener&) = delete;

private:
    UrlOpener* previous_;
};

} // namespace zentavo
