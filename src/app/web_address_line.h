#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

namespace zentavo {

class AuthService;
class GlobalDataHolder;
class Navigator;

// The web build's address bar. A browser is opened at an address; this program is opened
// once, so an address pasted here (a mailed link from the outbox, the page the desktop opened
// for a hand-off) is opened the way a browser would open it: remembered as the address the
// web application was opened at and routed by the web routes. A password link ("/reset_password",
// "/set_password") opens the dialog that sets the new password.
class WebAddressLine : public QWidget {
    Q_OBJECT

public:
    WebAddressLine(std::function<Navigator*()> navigator, AuthService& auth, GlobalDataHolder& holder,
        QWidget* parent = nullptr);

    // The route of an address: its fragment route ("#/route?query") or its path and query;
    // none for an address that is not a web address. The route may be one the web routes
    // cannot read ("//%5B"); they open the splash for it.
    static std::optional<QString> routeOf(const QString& address);
    // False also for a route that cannot be read.
    static bool isPasswordRoute(const QString& route);

    // Opens the address as if the browser had been opened at it.
    void open(const QString& address);
    QLineEdit* edit() const { return edit_; }

private:
    std::function<Navigator*()> navigator_;
    AuthService& auth_;
    GlobalDataHolder& holder_;
    QLineEdit* edit_ = nullptr;
};

} // namespace zentavo
