#pragma once

#include <QPointer>

namespace zentavo {

class OverlayHost;

// Holds the desktop shell's messenger: the overlay host whose toast layer shows the shell's
// snack bars. None until the desktop root sets it, and none again once that shell is gone.
class SnackBarService {
public:
    SnackBarService() = default;
    SnackBarService(const SnackBarService&) = delete;
    SnackBarService& operator=(const SnackBarService&) = delete;

    OverlayHost* messengerHost() const { return messengerHost_.data(); }
    void setMessengerHost(OverlayHost* host);

private:
    QPointer<OverlayHost> messengerHost_;
};

} // namespace zentavo
