#pragma once

#include <QColor>
#include <QPointer>
#include <QString>

class QLabel;

namespace zentavo {

class OverlayHost;

// Holds the desktop shell's messenger: the overlay host whose toast layer shows the shell's
// snack bars. None until the desktop root sets it, and none again once that shell is gone.
class SnackBarService {
public:
    // A short message in a bar along the bottom of the window.
    struct SnackBar {
        QString text;
        QColor background;
        QColor foreground;
        qint64 durationMs = 4000;
    };

    SnackBarService() = default;
    SnackBarService(const SnackBarService&) = delete;
    SnackBarService& operator=(const SnackBarService&) = delete;

    OverlayHost* messengerHost() const { return messengerHost_.data(); }
    void setMessengerHost(OverlayHost* host);

    // Shows the bar on the messenger's toast layer for its duration (clock-source timer);
    // nothing without a messenger. Returns the bar shown, or nullptr.
    QLabel* showSnackBar(const SnackBar& bar) const;
    // The same on a given host.
    static QLabel* showSnackBar(OverlayHost* host, const SnackBar& bar);

private:
    QPointer<OverlayHost> messengerHost_;
};

} // namespace zentavo
