/*
 * Turns a pasted web address into a route and either opens the password dialog or sends the
 * navigator there. Pressing Enter leads to open(), which gets the route from routeOf(), records
 * the address for the confirmation page and then branches on isPasswordRoute(). An address that
 * yields no route changes nothing. The sign-in service and the holder are kept by reference and
 * must outlive the widget.
 */
#include "app/web_address_line.h"

#include "foundation/format_error.h"
#include "foundation/routing_data.h"
#include "foundation/string_extensions.h"
#include "ui/email_link/confirmation_email_view.h"
#include "widgets/dialogs/mobile_reset_password_dialog.h"
#include "widgets/navigation/navigator.h"
#include "widgets/overlay/widget_extension.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QUrl>

namespace zentavo {

namespace {
const QString resetPasswordRoute = QStringLiteral("/reset_password");
const QString setPasswordRoute = QStringLiteral("/set_password");
} // namespace

// The navigator comes as a function because the root replaces its navigator on a language change;
// a stored pointer would go stale.
WebAddressLine::WebAddressLine(
    std::function<Navigator*()> navigator, AuthService& auth, GlobalDataHolder& holder, QWidget* parent)
    : QWidget(parent)
    , navigator_(std::move(navigator))
    , auth_(auth)
    , holder_(holder)
{
    setObjectName(QStringLiteral("tid_web_address_line"));
    edit_ = new QLineEdit;
    edit_->setObjectName(QStringLiteral("tid_web_address"));
    edit_->setPlaceholderText(QStringLiteral("Paste an address of this program and press Enter"));
    edit_->setClearButtonEnabled(true);
    connect(edit_, &QLineEdit::returnPressed, this, [this] { open(edit_->text().trimmed()); });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->addWidget(edit_);
}

std::optional<QString> WebAddressLine::routeOf(const QString& address)
{
    const QUrl url(address.trimmed());
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return std::nullopt;
    const QString fragment = url.fragment(QUrl::FullyEncoded);
    if (fragment.startsWith(QLatin1Char('/')))
        return fragment;
    QString route = url.path(QUrl::FullyEncoded);
    if (route.isEmpty())
        route = QStringLiteral("/");
    if (url.hasQuery())
        route += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
    return route;
}

bool WebAddressLine::isPasswordRoute(const QString& route)
{
    try {
        // Compares the path alone, so a query such as the one carrying the code does not hide a
        // password link.
        const QString path = StringExtensions::getRoutingData(route).path();
        return path == resetPasswordRoute || path == setPasswordRoute;
    } catch (const FormatError&) {
        // A route the routes cannot read either ("//%5B" reads as a host): no password link.
        return false;
    }
}

void WebAddressLine::open(const QString& address)
{
    const std::optional<QString> route = routeOf(address);
    if (!route)
        return;
    // What the confirmation page reads as the address the application was opened at.
    ConfirmationEmailView::initialUrls() = { address.trimmed() };
    if (isPasswordRoute(*route)) {
        // Cannot throw FormatError here, since isPasswordRoute() has already parsed the same text
        // and answers false when parsing fails.
        const RoutingData data = StringExtensions::getRoutingData(*route);
        // A missing code stays distinct from an empty one: the dialog gets no value instead of an
        // empty string.
        const std::optional<QString> code = data.queryParameters().contains(QStringLiteral("oobCode"))
            ? std::optional<QString>(data.queryParameters().value(QStringLiteral("oobCode")))
            : std::nullopt;
        WidgetExtension::openPopup(
            this, new MobileResetPasswordDialog(code, MobileResetPasswordDialog::Calls::of(auth_), &holder_));
        return;
    }
    // Both an unset function and a navigator that does not exist at the moment leave the page as
    // it is.
    if (Navigator* navigator = navigator_ ? navigator_() : nullptr)
        navigator->pushNamedAndRemoveAll(*route);
}

} // namespace zentavo

#include "moc_web_address_line.cpp"
