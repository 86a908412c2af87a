#include "app/desktop_shell.h"

#include "foundation/loc_key.h"
#include "widgets/dialogs/new_confirm_dialog.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/overlay_host.h"
#include "widgets/overlay/toast_presenter.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/pin/mobile_pin_verify_view.h"
#include "widgets/text/plain_label.h"
#include "widgets/tour/guide_data_holder.h"

#include <QCoro/QCoroSignal>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

namespace zentavo {

namespace {

constexpr int signOutCountdownSeconds = 3;

} // namespace

DesktopShell::DesktopShell(
    NavigationService& navigation, GuideDataHolder& guide, const PinServices& pins, QObject* parent)
    : QObject(parent)
    , navigation_(navigation)
    , guide_(guide)
    , pins_(pins)
{
}

DesktopShell::~DesktopShell()
{
    disconnect(progressRouteWatch_);
}

Navigator* DesktopShell::navigator() const
{
    return navigation_.context();
}

bool DesktopShell::hasNavigator() const
{
    return navigator() != nullptr;
}

void DesktopShell::popToFirstRoute()
{
    Navigator* nav = navigator();
    if (!nav)
        return;
    // Dialogs and sheets are in-window layers here, not pages of the navigator, but to the
    // person they lie above the page like pages: going back to the first route closes them too,
    // the top one first (such as the change of user whose choice brought the command here).
    if (const OverlayHost* host = OverlayHost::of(nav)) {
        const QList<QWidget*> popups = host->popups();
        for (auto it = popups.crbegin(); it != popups.crend(); ++it) {
            if (auto* popup = qobject_cast<BlurredPopup*>(*it))
                popup->finish();
        }
    }
    nav->popUntilFirst();
}

void DesktopShell::navigateToSplash()
{
    navigation_.navigateToSplash();
}

void DesktopShell::navigateToDashboard()
{
    navigation_.navigateToDashboard();
}

void DesktopShell::replaceTo(const QString& route, const DocumentMap& arguments)
{
    if (Navigator* nav = navigator())
        nav->pushNamedAndRemoveAll(route, arguments.isEmpty() ? QVariant() : QVariant::fromValue(arguments));
}

QCoro::Task<bool> DesktopShell::confirmSignOut()
{
    Navigator* nav = navigator();
    if (!nav)
        co_return false;
    auto answer = std::make_shared<bool>(false);
    auto* dialog = new NewConfirmDialog(NewConfirmDialog::Params {
        .onResult = [answer](bool confirmed) -> QCoro::Task<void> {
            *answer = confirmed;
            co_return;
        },
        .title = LocKey(QStringLiteral("app_constants"), QStringLiteral("logout")).text(),
        .message = {},
        .seconds = signOutCountdownSeconds,
    });
    const QPointer<NewConfirmDialog> watched = dialog;
    dialog->showConfirmDialog(nav);
    if (watched)
        co_await qCoro(watched.data(), &QObject::destroyed);
    co_return *answer;
}

void DesktopShell::showBlockingProgress(const QString& text)
{
    Navigator* nav = navigator();
    if (!nav)
        return;
    dropProgress();
    auto* card = new QWidget;
    card->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->addWidget(new PlainLabel(text, card));
    // Nothing but the next navigation removes it.
    progress_ = WidgetExtension::openPopup(nav, card, BlurredPopup::Options { .escapeCloses = false });
    progressRouteWatch_ = connect(nav, &Navigator::routeChanged, this, [this] { dropProgress(); });
}

void DesktopShell::dropProgress()
{
    disconnect(progressRouteWatch_);
    if (progress_)
        progress_->finish();
    progress_.clear();
}

void DesktopShell::clearGuide()
{
    guide_.clear();
}

QCoro::Task<bool> DesktopShell::showPinPad(QString pinVerifier, Avatar avatar)
{
    Navigator* nav = navigator();
    if (!nav)
        co_return false;
    auto* pad = new MobilePinVerifyView(
        MobilePinVerifyView::Params {
            .pins = QStringList { pinVerifier },
            .avatar = std::move(avatar),
            .viewType = PinViewType::POPUP,
        },
        &pins_);
    const std::optional<QVariant> result = co_await WidgetExtension::showInPopup(nav, pad);
    co_return result && result->toBool();
}

void DesktopShell::showErrorToast(const QString& message)
{
    if (!navigator())
        return;
    ToastPresenter::showTopStyledToast(ToastPresenter::Options { .text = message, .type = ToastType::ERROR });
}

} // namespace zentavo

#include "moc_desktop_shell.cpp"
