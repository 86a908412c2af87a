#pragma once

#include <QCoro/QCoroTask>
#include <QUrl>

namespace zentavo {

// Opens an address outside the program (the system browser or the scheme's handler).
// The widgets layer supplies the real one; tests use a fake.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    // True when the system accepted the address, false when nothing could open it.
    [[nodiscard]] virtual QCoro::Task<bool> openUrl(QUrl url) = 0;

    // The process-wide opener the app shell installs for links shown on screens; nullptr until
    // then. The caller keeps ownership; nullptr removes it.
    static UrlOpener* shared();
    static void setShared(UrlOpener* opener);
};

} // namespace zentavo
